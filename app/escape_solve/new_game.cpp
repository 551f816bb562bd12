#include "app/escape_solve/new_game.h"

#include <climits>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/escape_run/script.h"
#include "app/escape_run/values.h"
#include "platform/game_config.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace app {

namespace {

using PrefValue = std::variant<int, std::string>;
using Prefs = std::vector<std::pair<std::string, PrefValue>>;

// The preferences of a store's file; nullopt for one a script cannot set (a value neither an
// integer of 32 bits nor a string, or no object at all).
std::optional<Prefs> read_prefs(const std::string& bytes) {
    auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    Prefs out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            out.emplace_back(it.key(), v.get<std::string>());
        } else if (v.is_number_integer() && v.get<long long>() >= INT_MIN &&
                   v.get<long long>() <= INT_MAX) {
            out.emplace_back(it.key(), static_cast<int>(v.get<long long>()));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string pref_words(const std::string& key, const PrefValue& value) {
    if (const int* n = std::get_if<int>(&value)) return word(key) + " " + std::to_string(*n);
    return word(key) + " " + quoted(std::get<std::string>(value));
}

// What escape-run does with the line, read back through its own tokenizer: the line must give
// the key and the value it was written for.
bool reads_back(const std::string& line, const std::string& key, const PrefValue& value) {
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(line, tokens, &error) || tokens.size() != 3 || tokens[1].text != key)
        return false;
    const Token& v = tokens[2];
    if (const int* n = std::get_if<int>(&value))
        return !v.quoted && parse_integer(v.text) == std::optional<long long>(*n);
    return v.quoted && v.text == std::get<std::string>(value);
}

NewGame no_files(const std::string& first, const std::string& why) {
    NewGame g;
    g.note = "# a new game here is no files at all: the first scene, " + word(first) + ", " + why;
    return g;
}

}  // namespace

NewGame new_game(const PlayConfig& level) {
    std::string error;
    auto game = rt::load_game_config(level.data_dir, &error);
    if (!game) throw SolveError(error);
    const std::string& first = game->first_scene;
    if (first == level.scene) return {};
    PlayConfig title = level;
    title.scene = first;
    title.goal = {};
    title.goal.leaving = false;
    SavedFiles left = Play(title, {}).files();
    if (!left.archive && !left.prefs) return {};
    if (left.archive) return no_files(first, "leaves an archive file, which a script cannot write");
    std::optional<Prefs> prefs = read_prefs(*left.prefs);
    if (!prefs) return no_files(first, "leaves preferences that a script cannot set");

    // escape-run starts the level on no files for one frame; the lines set the preferences
    // between frames, and the restart starts the game on what reached the disk.
    Play replay(level, {}, false);
    rt::PrefStore& store = replay.world().prefs();
    NewGame g;
    std::string shown;
    for (const auto& [key, value] : *prefs) {
        std::string line = "pref " + pref_words(key, value);
        if (!reads_back(line, key, value))
            return no_files(first, "leaves a preference that a script line cannot name");
        if (const int* n = std::get_if<int>(&value))
            store.set_int(key, *n);
        else
            store.set_string(key, std::get<std::string>(value));
        g.setup.push_back(line);
        shown += (shown.empty() ? "" : ", ") + pref_words(key, value);
    }
    replay.flush();
    if (replay.files() != left)
        return no_files(first, "leaves files that its preferences set on the level do not give");
    g.setup.push_back("restart");
    g.files = std::move(left);
    g.note = "# a new game starts on the preferences that the first scene, " + word(first) +
             ", leaves on no files: " + shown;
    return g;
}

}  // namespace app

/*
 * Loads game.json from the data folder into a GameConfig and answers lookups of scenes and
 * settings in it. Loading goes from a size-limited read through the JSON parse to checks of the
 * keys it knows, and the first check that fails ends it with one message. The config is built in a
 * local and returned after the last check, so a caller gets a whole one or nullopt.
 */
#include "platform/game_config.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/resources.h"
#include "platform/text_escape.h"

namespace rt {

// A scene's index is its place in the list; a name listed twice gives the first, an unknown name
// -1.
int GameConfig::build_index(const std::string& scene) const {
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

// A missing key and a key set to an empty text look the same to the caller.
std::string GameConfig::setting(const std::string& key) const {
    auto it = settings.find(key);
    return it == settings.end() ? "" : it->second;
}

std::optional<GameConfig> load_game_config(const std::filesystem::path& data_dir,
                                           std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<GameConfig> {
        // Names and paths in it come from outside.
        if (error) *error = "game.json: " + escape_control(what);
        return std::nullopt;
    };
    std::string why;
    auto text = read_data_file(data_dir / "game.json", limits::kGameFileBytes, &why);
    // The comparison rests on the exact words read_data_file uses: reword them there and the
    // message here loses the folder.
    if (!text)
        return fail(why == "cannot be read" ? "cannot be read in " + data_dir.string() : why);
    auto parsed = parse_data_json(*text, &why);
    if (!parsed) return fail(why);
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return fail("is not a JSON object");
    GameConfig c;
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        return fail("\"scenes\" must be a list of names");
    // The size of c.scenes doubles as the current entry's index, since the loop stops at the first
    // bad one: a bad third name is reported as scenes[2].
    for (auto& n : doc["scenes"]) {
        if (!n.is_string()) return fail("\"scenes\" must be a list of names");
        std::string name = n.get<std::string>();
        // A name is a file under data/scenes, never a way out of it.
        if (!Resources::is_plain_path(name))
            return fail("scenes[" + std::to_string(c.scenes.size()) + "] \"" + name +
                        "\" is not a scene name: a name of a file under data/scenes, without "
                        "\"..\", \"\\\", \":\" or a leading \"/\"");
        c.scenes.push_back(std::move(name));
    }
    // Must come before front(), which is undefined on an empty list.
    if (c.scenes.empty()) return fail("\"scenes\" is empty");
    c.first_scene = c.scenes.front();
    if (doc.contains("firstScene")) {
        if (!doc["firstScene"].is_string()) return fail("\"firstScene\" must be a string");
        c.first_scene = doc["firstScene"].get<std::string>();
        if (c.build_index(c.first_scene) < 0)
            return fail("\"firstScene\" \"" + c.first_scene + "\" is not in \"scenes\"");
    }
    if (doc.contains("fixedStep")) {
        // The type is tested first because get<double>() throws on a string. A step of 0.0005
        // passes here and is refused by the least step of 0.001 below.
        if (!doc["fixedStep"].is_number() || doc["fixedStep"].get<double>() <= 0)
            return fail("\"fixedStep\" must be a positive number of seconds");
        // A step too small to move the time on would run the fixed steps for good.
        if (doc["fixedStep"].get<double>() < limits::kLeastFixedStep)
            return fail("\"fixedStep\" " + doc["fixedStep"].dump() + " is below the least step, " +
                        nlohmann::json(limits::kLeastFixedStep).dump() + " s");
        c.fixed_step = doc["fixedStep"].get<double>();
    }
    if (doc.contains("settings")) {
        if (!doc["settings"].is_object()) return fail("\"settings\" must be an object");
        for (auto it = doc["settings"].begin(); it != doc["settings"].end(); ++it) {
            // Values are not converted: 3 is refused, "3" is taken.
            if (!it->is_string()) return fail("setting \"" + it.key() + "\" must be a string");
            c.settings[it.key()] = it->get<std::string>();
        }
    }
    return c;
}

}  // namespace rt

/*
 * Reads game.json into a GameConfig and answers lookups in it. Loading checks each part as it
 * copies it and stops at the first fault, so a caller gets either a complete configuration or
 * none, with one line saying why.
 */
#include "platform/game_config.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {

// Gives -1 for a scene that is not listed; a name listed twice gives its first position.
int GameConfig::build_index(const std::string& scene) const {
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

std::string GameConfig::setting(const std::string& key) const {
    auto it = settings.find(key);
    return it == settings.end() ? "" : it->second;
}

std::optional<GameConfig> load_game_config(const std::filesystem::path& data_dir,
                                           std::string* error) {
    // The error pointer may be null. Each failing check returns through here, so the half-filled
    // config never leaves the function.
    auto fail = [&](const std::string& what) -> std::optional<GameConfig> {
        if (error) *error = "game.json: " + what;
        return std::nullopt;
    };
    std::ifstream in(data_dir / "game.json", std::ios::binary);
    if (!in) return fail("cannot be read in " + data_dir.string());
    std::stringstream s;
    s << in.rdbuf();
    // The false turns off parse exceptions: bad JSON comes back as a discarded value, which the
    // next line tests.
    auto doc = nlohmann::json::parse(s.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("is not a JSON object");
    GameConfig c;
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        return fail("\"scenes\" must be a list of names");
    for (auto& n : doc["scenes"]) {
        if (!n.is_string()) return fail("\"scenes\" must be a list of names");
        c.scenes.push_back(n.get<std::string>());
    }
    if (c.scenes.empty()) return fail("\"scenes\" is empty");
    // The first listed scene is the default, which is why an empty list has to be refused before
    // this.
    c.first_scene = c.scenes.front();
    if (doc.contains("firstScene")) {
        if (!doc["firstScene"].is_string()) return fail("\"firstScene\" must be a string");
        c.first_scene = doc["firstScene"].get<std::string>();
        if (c.build_index(c.first_scene) < 0)
            return fail("\"firstScene\" \"" + c.first_scene + "\" is not in \"scenes\"");
    }
    // Without this key the step keeps the struct's default of 0.02; zero and negative values are
    // refused.
    if (doc.contains("fixedStep")) {
        if (!doc["fixedStep"].is_number() || doc["fixedStep"].get<double>() <= 0)
            return fail("\"fixedStep\" must be a positive number of seconds");
        c.fixed_step = doc["fixedStep"].get<double>();
    }
    if (doc.contains("settings")) {
        if (!doc["settings"].is_object()) return fail("\"settings\" must be an object");
        for (auto it = doc["settings"].begin(); it != doc["settings"].end(); ++it) {
            // One value that is not a string, such as a bare number, rejects the whole file.
            if (!it->is_string()) return fail("setting \"" + it.key() + "\" must be a string");
            c.settings[it.key()] = it->get<std::string>();
        }
    }
    return c;
}

}  // namespace rt

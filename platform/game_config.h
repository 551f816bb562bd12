#pragma once
// data/game.json: the scenes in build order, the first scene, the fixed step and the product
// settings (ad ids, privacy-policy address).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct GameConfig {
    std::vector<std::string> scenes;  // a scene's build index is its position here
    std::string first_scene;
    double fixed_step = 0.02;
    std::map<std::string, std::string> settings;

    int build_index(const std::string& scene) const;
    // A setting, or "" when missing.
    std::string setting(const std::string& key) const;
};

// Reads data_dir/game.json; on failure returns nullopt and sets *error to one line.
std::optional<GameConfig> load_game_config(const std::filesystem::path& data_dir,
                                           std::string* error);

}  // namespace rt

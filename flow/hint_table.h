#pragma once
// A level's hint table, written by escape-solve beside the scene (data/hints/LEVEL.json): for each
// saved state on a way to the end, the taps to the next saved state on a shortest way there. A
// state is keyed on the files the game last handed to the writer: the archive's bytes and the
// preference keys that tell the proven states apart (a setting no proven state differs in, the
// sound's, is left out, so changing it keeps the player's place).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rt {
class Registry;
class Resources;
}  // namespace rt

namespace game {

struct HintEntry {
    // Buttons as escape-run's tap names them ("#id", else a path), in the order they are tapped.
    std::vector<std::string> taps;
    // The last tap ends the level; otherwise it saves the state keyed `next`.
    bool ends = false;
    std::string next;
    // Taps from here to the end on a shortest way.
    int taps_to_end = 0;
};

struct HintTable {
    std::string scene;
    // The check of the scene file's bytes the table was written for.
    std::string scene_check;
    // The preference keys a state's key reads, sorted.
    std::vector<std::string> keys;
    // By state key: as a restart on the files finds them, and where a restart does not bring the
    // files back, as the world that handed them goes on.
    std::map<std::string, HintEntry> restarts;
    std::map<std::string, HintEntry> going_on;
};

// data_dir/hints/SCENE.json
std::filesystem::path hint_table_path(const std::filesystem::path& data_dir,
                                      std::string_view scene);

// A preference's value as the key reads it: missing, 0 and "" are one, as the store's readers
// take a missing key (the title's new game writes zeros where a fresh store has nothing).
std::string hint_pref_value(const nlohmann::json& store, const std::string& key);

// The key of a state: a check of the archive's bytes (or of none) and of the values of `keys`
// in the preference store's bytes (an unreadable store reads as empty).
std::string hint_state_key(const std::optional<std::string>& archive,
                           const std::optional<std::string>& prefs,
                           const std::vector<std::string>& keys);

// The check of a scene file a table is written for: of its JSON as parsed, so that the same
// scene written without blanks still fits.
std::string hint_scene_check(std::string_view scene_bytes);
// The same of the scene as it loads, its pieces put in: a piece changed makes the table stale, and
// the scene written out in full still fits. A piece that does not load leaves the check of the
// file alone (the load says what is wrong).
std::string hint_scene_check(std::string_view scene_bytes, const std::filesystem::path& data_dir,
                             const rt::Registry& registry, rt::Resources& resources);

nlohmann::json hint_table_json(const HintTable& table);
// Nullopt with *error set to one line saying what does not fit.
std::optional<HintTable> hint_table_from(const nlohmann::json& json, std::string* error);
// The table of `scene` in `data_dir`, read as hostile data; nullopt with *error set (the file is
// missing, too large, not a table, or written for another scene file).
std::optional<HintTable> read_hint_table(const std::filesystem::path& data_dir,
                                         std::string_view scene, const rt::Registry& registry,
                                         rt::Resources& resources, std::string* error);

}  // namespace game

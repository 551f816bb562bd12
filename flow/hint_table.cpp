/*
 * Turns hint tables into JSON and back, and computes the strings that tie a table to a saved state
 * and to a scene. read_hint_table passes the file's bytes through the JSON parser, hint_table_from
 * and read_entries, and then compares the stored scene check with one computed from the scene
 * file; a stage that refuses gives nullopt and a message that starts with the table's name.
 * hint_state_key makes the keys under which restarts and going_on are looked up, so a change to
 * its text, or to hint_pref_value, makes tables already written miss.
 */
#include "flow/hint_table.h"

#include <nlohmann/json.hpp>

#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/scene/scene_pieces.h"
#include "platform/storage/checksum.h"

namespace game {

namespace {

using nlohmann::json;

// An entry that ends the level is written without `next`, even if one is set, so the output holds
// exactly one of "ends" and "next".
json entry_json(const HintEntry& e) {
    json out = {{"taps", e.taps}, {"taps_to_end", e.taps_to_end}};
    if (e.ends)
        out["ends"] = true;
    else
        out["next"] = e.next;
    return out;
}

// A section that is absent counts as empty, which hint_table_json relies on when it leaves out
// "going_on". On failure the entries read before the bad one stay in `into`, so the caller has to
// drop the whole table.
bool read_entries(const json& from, std::map<std::string, HintEntry>& into, const char* name,
                  std::string* error) {
    if (!from.contains(name)) return true;
    const json& list = from.at(name);
    if (!list.is_object()) {
        *error = std::string("\"") + name + "\" is not an object";
        return false;
    }
    for (const auto& [key, value] : list.items()) {
        HintEntry e;
        const json* taps =
            value.is_object() && value.contains("taps") ? &value.at("taps") : nullptr;
        bool fits = taps && taps->is_array() && value.contains("taps_to_end") &&
                    value.at("taps_to_end").is_number_integer();
        // `fits` comes first in the chain, so after one element that is not a string no further
        // get is tried; get<std::string> throws on another type.
        if (fits)
            for (const json& t : *taps)
                fits = fits && t.is_string() && !t.get<std::string>().empty();
        if (fits) {
            e.taps = taps->get<std::vector<std::string>>();
            e.taps_to_end = value.at("taps_to_end").get<int>();
            e.ends = value.value("ends", false) == true;
            if (value.contains("next") && value.at("next").is_string())
                e.next = value.at("next").get<std::string>();
            // For example, taps ["#key"] with taps_to_end 3 and next "k" fits; the same entry with
            // no taps, with -1, or with neither "ends" nor a next does not.
            fits = e.taps_to_end >= 0 && !e.taps.empty() && (e.ends || !e.next.empty());
        }
        if (!fits) {
            *error = std::string("the state ") + key + " of \"" + name +
                     "\" is not {\"taps\": [names], \"taps_to_end\": n, \"next\" or \"ends\"}";
            return false;
        }
        into.emplace(key, std::move(e));
    }
    return true;
}

}  // namespace

std::filesystem::path hint_table_path(const std::filesystem::path& data_dir,
                                      std::string_view scene) {
    return data_dir / "hints" / (std::string(scene) + ".json");
}

// dump keeps the quotes of a string, so the number 3 gives 3 and the string "3" gives "3" in
// quotes: the two make different state keys. A stored "-" is quoted as well and cannot pass for a
// missing value.
std::string hint_pref_value(const json& store, const std::string& key) {
    if (!store.is_object() || !store.contains(key)) return "-";
    const json& v = store.at(key);
    if ((v.is_number_integer() && v.get<long long>() == 0) ||
        (v.is_string() && v.get_ref<const std::string&>().empty()))
        return "-";
    return v.dump();
}

// The checked text has one line for the archive and one for each key, in the order given. With no
// archive, keys M and level, and a store holding only level 2, the lines are "no archive", "M=-"
// and "level=2". The same keys in another order give another result.
std::string hint_state_key(const std::optional<std::string>& archive,
                           const std::optional<std::string>& prefs,
                           const std::vector<std::string>& keys) {
    std::string text = archive ? "archive " + rt::check_of(*archive) : "no archive";
    json store = json::object();
    if (prefs) {
        // The parse error is dropped on purpose: `store` stays an empty object and each key then
        // reads as "-".
        std::string error;
        if (auto parsed = rt::parse_data_json(*prefs, &error); parsed && parsed->is_object())
            store = std::move(*parsed);
    }
    for (const std::string& key : keys) text += "\n" + key + "=" + hint_pref_value(store, key);
    return rt::check_of(text);
}

// dump writes no blanks and nlohmann's json keeps members sorted by name, so neither spacing nor
// member order changes the check. Bytes that do not parse are checked as they are.
std::string hint_scene_check(std::string_view scene_bytes) {
    std::string error;
    auto parsed = rt::parse_data_json(scene_bytes, &error);
    return rt::check_of(parsed ? parsed->dump() : std::string(scene_bytes));
}

std::string hint_scene_check(std::string_view scene_bytes, const std::filesystem::path& data_dir,
                             const rt::Registry& registry, rt::Resources& resources) {
    std::string error;
    auto parsed = rt::parse_data_json(scene_bytes, &error);
    if (!parsed) return hint_scene_check(scene_bytes);
    // The fallback starts again from scene_bytes, because expand_pieces works on *parsed in place
    // and may have changed part of it before it threw.
    try {
        rt::expand_pieces(*parsed, "scene", data_dir, registry, resources);
    } catch (const std::exception&) {
        return hint_scene_check(scene_bytes);
    }
    return rt::check_of(parsed->dump());
}

json hint_table_json(const HintTable& table) {
    json restarts = json::object(), going_on = json::object();
    for (const auto& [key, e] : table.restarts) restarts[key] = entry_json(e);
    for (const auto& [key, e] : table.going_on) going_on[key] = entry_json(e);
    json out = {{"scene", table.scene},
                {"scene_check", table.scene_check},
                {"keys", table.keys},
                {"restarts", restarts}};
    if (!table.going_on.empty()) out["going_on"] = going_on;
    return out;
}

std::optional<HintTable> hint_table_from(const json& j, std::string* error) {
    HintTable t;
    // Each contains stands before its at, and is_object before both, since at throws on a missing
    // member or a value that is not an object.
    bool fits = j.is_object() && j.contains("scene") && j.at("scene").is_string() &&
                j.contains("scene_check") && j.at("scene_check").is_string() &&
                j.contains("keys") && j.at("keys").is_array();
    if (fits)
        for (const json& k : j.at("keys")) fits = fits && k.is_string();
    if (!fits) {
        *error = "is not a hint table: it needs \"scene\", \"scene_check\" and \"keys\"";
        return std::nullopt;
    }
    t.scene = j.at("scene").get<std::string>();
    t.scene_check = j.at("scene_check").get<std::string>();
    t.keys = j.at("keys").get<std::vector<std::string>>();
    // The || stops at the first section that fails, so its message is not overwritten. Only the
    // shape is tested here: a `next` is not looked up in the maps.
    if (!read_entries(j, t.restarts, "restarts", error) ||
        !read_entries(j, t.going_on, "going_on", error))
        return std::nullopt;
    return t;
}

std::optional<HintTable> read_hint_table(const std::filesystem::path& data_dir,
                                         std::string_view scene, const rt::Registry& registry,
                                         rt::Resources& resources, std::string* error) {
    const std::string name = "hints/" + std::string(scene) + ".json";
    const std::string scene_name = "scenes/" + std::string(scene) + ".json";
    std::string why;
    auto bytes =
        rt::read_data_file(hint_table_path(data_dir, scene), rt::limits::kTextAssetBytes, &why);
    if (!bytes) {
        *error = name + " " + why;
        return std::nullopt;
    }
    auto parsed = rt::parse_data_json(*bytes, &why);
    // A parse failure and a wrong shape both leave `table` empty and their reason in `why`, so one
    // branch reports either.
    std::optional<HintTable> table;
    if (parsed) table = hint_table_from(*parsed, &why);
    if (!table) {
        *error = name + " " + why;
        return std::nullopt;
    }
    auto scene_bytes = rt::read_data_file(data_dir / "scenes" / (std::string(scene) + ".json"),
                                          rt::limits::kSceneFileBytes, &why);
    // A scene file that cannot be read takes the same branch as a check that differs; testing it
    // first keeps the empty optional from being dereferenced.
    if (!scene_bytes ||
        hint_scene_check(*scene_bytes, data_dir, registry, resources) != table->scene_check) {
        *error =
            name + " was written for another " + scene_name + ": write it again with `make hints`";
        return std::nullopt;
    }
    return table;
}

}  // namespace game

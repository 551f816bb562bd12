#pragma once
// The archive record: the saved state of a level's scene tree, as the archive file holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_info.h"

namespace game {

struct GameInfo {
    bool sound = false;
    std::optional<std::vector<bool>> activeSelf;
    std::optional<std::vector<std::string>> textureName;
    // Names of the DISABLED buttons, despite the name.
    std::optional<std::vector<std::string>> buttonEnabled;
    std::optional<std::vector<std::string>> buttonabled;
    bool LevelClear = false;
    std::optional<std::string> SaveVersion;
    std::int32_t BundleVersion = 0;
    std::int32_t OpenNum = 0;

    friend bool operator==(const GameInfo&, const GameInfo&) = default;

    // Its members as scene files name them (the archive behaviour's "info" field).
    static void describe(rt::RecordInfo<GameInfo>& r);
};

// Writes one line of compact JSON: the nine members in order, no line break at the end.
std::string serialise(const GameInfo& info);
void serialise_into(const GameInfo& info, std::string& out);
// Writes the same text into `scratch`, which keeps its room from call to call.
std::string_view serialise_to(const GameInfo& info, std::vector<char>& scratch);

struct ArchiveRead {
    enum class Status { record, no_record, unreadable };
    Status status = Status::unreadable;
    GameInfo info;
    std::string error;  // why it is unreadable
};

// Reads any JSON object: matches members by name, ignores others, leaves missing ones at their
// defaults.
// The text `null` (or nothing at all) is no record. A member of the wrong type makes the whole
// text unreadable, like invalid JSON.
ArchiveRead read_archive(std::string_view text);

}  // namespace game

#pragma once

#include <string>

namespace rt {
class World;
}

namespace game {

inline constexpr const char* kArchiveFileName = "ArchiveFile.Json";

// The app data directory followed by "/ArchiveFile.Json".
std::string archive_path(rt::World& world);

}  // namespace game

/*
 * Builds the archive's path from the world's save directory and kArchiveFileName.
 */
#include "persistence/archive_file.h"

#include "platform/world.h"

namespace game {

std::string archive_path(rt::World& world) {
    return (world.save_dir() / kArchiveFileName).string();
}

}  // namespace game

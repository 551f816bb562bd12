/*
 * Gives storage to the one shared reference to the archive in play.
 */
#include "audio/level_archive.h"

namespace game {

rt::Ref<LevelArchive> LevelArchive::live;

}  // namespace game

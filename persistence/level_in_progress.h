#pragma once
// The game keeps one save, of the level in progress: the archive file and the prop slots. The
// preference keys::archive_scene names the level scene that wrote them.

#include <string>
#include <string_view>

namespace rt {
class PrefStore;
class World;
}  // namespace rt

namespace game {

// True when the stored save is `scene`'s. A save from before the key existed (key missing) is
// taken as the current level's, so that players keep their progress.
bool holds_level(const rt::PrefStore& store, std::string_view scene);

// The level scene whose save is kept; empty when none is recorded.
std::string level_in_progress(const rt::PrefStore& store);

// Call before `scene` writes its save. Makes it the level in progress and clears another level's
// prop slots, since a save never writes a slot whose prop is still in the room.
void start_saving_level(rt::PrefStore& store, std::string_view scene);

// Call before `scene` hands its archive to the file writer. Makes it the level in progress, and
// deletes another level's archive and clears its slots. All of it lands in the frame's commit,
// with the new archive, so a kill never leaves one level's archive under another level's key.
// True when it deleted the archive file.
bool claim_level_save(rt::World& world, std::string_view scene);

// Whether the stored archive `bytes` (null: no file) belongs with the prop slots in `store`.
// A save from before the check existed is taken as it is.
bool archive_belongs(const rt::PrefStore& store, const std::string* bytes);

// Call when the save of the level in progress cannot be used (its archive is missing, unreadable
// or not the slots' own). Resets the slots and marks that no archive belongs with them, so the
// next save writes a pair again and no start applies the old archive by position.
void drop_level_save(rt::PrefStore& store);

// Forgets which level is in progress.
void forget_level_in_progress(rt::PrefStore& store);

// The new-game reset's part of the save: resets the prop slots 0 to 15, deletes the archive file
// and forgets the level in progress. A level still running writes its archive again at its next
// save.
void clear_level_save(rt::World& world);

}  // namespace game

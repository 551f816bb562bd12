/*
 * Keeps the prop slots and the archive file tied to the scene they were saved for. One preference
 * key names that scene, and starting to save another scene resets the slots before the key is
 * changed. A second key holds a check of the archive's bytes, or "none" once the save is dropped,
 * and archive_belongs() compares a file against it.
 */
#include "persistence/level_in_progress.h"

#include "inventory/prop_slot.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/archive_file.h"
#include "persistence/pref_keys.h"
#include "platform/storage/checksum.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

bool holds_level(const rt::PrefStore& store, std::string_view scene) {
    // With no scene recorded, every scene is accepted.
    return !store.has(keys::archive_scene) || store.get_string(keys::archive_scene) == scene;
}

std::string level_in_progress(const rt::PrefStore& store) {
    return store.get_string(keys::archive_scene);
}

void start_saving_level(rt::PrefStore& store, std::string_view scene) {
    if (!store.has(keys::archive_scene)) {
        store.set_string(keys::archive_scene, scene);
    } else if (store.get_string(keys::archive_scene) != scene) {
        reset_prop_slots(store);
        store.set_string(keys::archive_scene, scene);
    }
}

bool claim_level_save(rt::World& world, std::string_view scene) {
    rt::PrefStore& store = world.prefs();
    // Read before start_saving_level() sets the key; the result is true only when another scene's
    // save was replaced, not on a first claim.
    const bool known = store.has(keys::archive_scene);
    if (known && store.get_string(keys::archive_scene) == scene) return false;
    if (known) world.files().remove(archive_path(world));
    start_saving_level(store, scene);
    return known;
}

bool archive_belongs(const rt::PrefStore& store, const std::string* bytes) {
    if (!store.has(keys::archive_check)) return true;
    std::string check = store.get_string(keys::archive_check);
    // Null bytes match only the "none" that drop_level_save() stores.
    return bytes ? check == rt::check_of(*bytes) : check == "none";
}

// Leaves the scene key and the archive file in place, unlike clear_level_save().
void drop_level_save(rt::PrefStore& store) {
    reset_prop_slots(store);
    store.set_string(keys::archive_check, "none");
}

void forget_level_in_progress(rt::PrefStore& store) {
    store.remove(keys::archive_scene);
}

void clear_level_save(rt::World& world) {
    reset_prop_slots(world.prefs());
    world.files().remove(archive_path(world));
    // Lands in one commit with the delete: a kill never leaves the archive without its level.
    forget_level_in_progress(world.prefs());
    world.prefs().remove(keys::archive_check);
    if (JsonArchiveControl* archive = JsonArchiveControl::instance(world).get())
        archive->forget_written();
}

}  // namespace game

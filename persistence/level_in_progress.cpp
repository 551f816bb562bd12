/*
 * Ties one preference, the scene name of the saved level, to the prop slots and the archive file.
 * The store and the file writer are separate, so claiming and clearing place barriers between
 * their steps to fix the order. claim_level_save() runs before an archive is handed over, and
 * clear_level_save() undoes all parts of the save.
 */
#include "persistence/level_in_progress.h"

#include "inventory/prop_slot.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/archive_file.h"
#include "persistence/pref_keys.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

bool holds_level(const rt::PrefStore& store, std::string_view scene) {
    return !store.has(keys::archive_scene) || store.get_string(keys::archive_scene) == scene;
}

std::string level_in_progress(const rt::PrefStore& store) {
    return store.get_string(keys::archive_scene);
}

void start_saving_level(rt::PrefStore& store, std::string_view scene) {
    if (!store.has(keys::archive_scene)) {
        store.set_string(keys::archive_scene, scene);
    } else if (store.get_string(keys::archive_scene) != scene) {
        // Reached only when another level is named; with no key the slots are kept as this
        // level's.
        reset_prop_slots(store);
        store.set_string(keys::archive_scene, scene);
    }
}

bool claim_level_save(rt::World& world, std::string_view scene) {
    rt::PrefStore& store = world.prefs();
    const bool known = store.has(keys::archive_scene);
    // Repeated saves of the same level end here, with no flush or barrier.
    if (known && store.get_string(keys::archive_scene) == scene) return false;
    rt::FileWriter& files = world.files();
    if (known) {
        files.remove(archive_path(world));
        files.barrier();
    }
    start_saving_level(store, scene);
    store.flush();
    files.barrier();
    // With no key before, nothing was removed: the result is false although the key has just been
    // written.
    return known;
}

void forget_level_in_progress(rt::PrefStore& store) {
    store.remove(keys::archive_scene);
}

void clear_level_save(rt::World& world) {
    reset_prop_slots(world.prefs());
    world.files().remove(archive_path(world));
    // The key goes after the archive: a kill between never leaves the archive without its level.
    world.files().barrier();
    forget_level_in_progress(world.prefs());
    if (JsonArchiveControl* archive = JsonArchiveControl::instance.get()) archive->forget_written();
}

}  // namespace game

#include "persistence/level_in_progress.h"

#include <charconv>
#include <cstdint>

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
        reset_prop_slots(store);
        store.set_string(keys::archive_scene, scene);
    }
}

bool claim_level_save(rt::World& world, std::string_view scene) {
    rt::PrefStore& store = world.prefs();
    const bool known = store.has(keys::archive_scene);
    if (known && store.get_string(keys::archive_scene) == scene) return false;
    if (known) world.files().remove(archive_path(world));
    start_saving_level(store, scene);
    return known;
}

std::string archive_check_of(std::string_view bytes) {
    // FNV-1a over 8-byte words: stable across builds and compilers, and cheap for a click.
    std::uint64_t h = 1469598103934665603ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        for (int b = 7; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes[i + b]);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    char buf[17];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    return std::string(buf, r.ptr);
}

bool archive_belongs(const rt::PrefStore& store, const std::string* bytes) {
    if (!store.has(keys::archive_check)) return true;
    std::string check = store.get_string(keys::archive_check);
    return bytes ? check == archive_check_of(*bytes) : check == "none";
}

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
    if (JsonArchiveControl* archive = JsonArchiveControl::instance.get()) archive->forget_written();
}

}  // namespace game

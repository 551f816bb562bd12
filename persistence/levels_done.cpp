/*
 * Keeps the finished levels as one ':'-joined preference string, split afresh on each query, and
 * ends a level by recording it there before its own save is dropped.
 */
#include "persistence/levels_done.h"

#include <algorithm>

#include "persistence/JsonArchiveControl.h"
#include "persistence/level_in_progress.h"
#include "persistence/pref_keys.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

std::vector<std::string> levels_done(const rt::PrefStore& store) {
    std::vector<std::string> names;
    const std::string joined = store.get_string(keys::levels_done);
    std::size_t from = 0;
    while (from < joined.size()) {
        std::size_t to = joined.find(':', from);
        if (to == std::string::npos) to = joined.size();
        // Empty pieces are skipped, so "a::b:" gives a and b.
        if (to > from) names.emplace_back(joined, from, to - from);
        from = to + 1;
    }
    return names;
}

bool is_level_done(const rt::PrefStore& store, std::string_view scene) {
    const std::vector<std::string> names = levels_done(store);
    return std::find(names.begin(), names.end(), scene) != names.end();
}

void mark_level_done(rt::PrefStore& store, std::string_view scene) {
    // A name holding ':' would read back as two levels, and a repeat would lengthen the string at
    // each replay.
    if (scene.empty() || scene.find(':') != std::string_view::npos || is_level_done(store, scene))
        return;
    std::string joined = store.get_string(keys::levels_done);
    if (!joined.empty()) joined += ':';
    joined += scene;
    store.set_string(keys::levels_done, joined);
}

void forget_levels_done(rt::PrefStore& store) {
    store.remove(keys::levels_done);
}

void finish_level(rt::World& world) {
    // Without preferences nothing happens, not even the stop of the archive's saving.
    if (!world.has_prefs()) return;
    const std::string scene = world.scene().name;
    rt::PrefStore& store = world.prefs();
    mark_level_done(store, scene);
    JsonArchiveControl* archive = JsonArchiveControl::instance(world).get();
    // Only this level's save goes: a level finished by its first tap leaves the level in
    // progress as it was.
    if (holds_level(store, scene)) clear_level_save(world);
    // Needed even when the kept save was another level's: this level is still running, and its
    // next save would write an archive again.
    if (archive) archive->stop_saving();
}

}  // namespace game

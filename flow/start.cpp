#include "flow/start.h"

#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "persistence/level_in_progress.h"
#include "persistence/levels_done.h"
#include "persistence/pref_keys.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

void start::describe(rt::ClassInfo<start>& c) {
    c.field("m", &start::m).handler("OnLevel_0", &start::OnLevel_0);
}

void start::on_first_activation() {
    if (prefs().get_int(keys::level) == 0) prefs().set_int(keys::level, 1);
    mirror_level("on_first_activation");
}

void start::OnLevel_0() {
    rt::PrefStore& p = prefs();
    p.set_int(keys::M, 0);
    p.set_int(keys::level, 1);
    p.set_int(keys::Props_fj, 0);
    mirror_level("OnLevel_0");
    // The slots, the archive file (through the writer, behind any save still waiting: that one
    // must not bring the old level back) and the level in progress.
    clear_level_save(world_ref());
    // Every room starts again, so none stays marked finished.
    forget_levels_done(p);
}

void start::mirror_level(const char* step) {
    if (Volume* volume = Volume::volume(world_ref()).get())
        volume->level = prefs().get_int(keys::level);
    else
        report(*this, step, "no sound manager to mirror the level progress");
}

}  // namespace game

/*
 * Runs the settings panel: first activation wires its two buttons, starts the music, shows the
 * stored mute setting and raises the sound manager's loading cover. A sequence then asks for an
 * interstitial and reveals the cover's back button. cover_raised_ links that sequence to
 * on_deactivate, which reveals the button if the panel closes early. Saving goes through the live
 * level archive.
 */
#include "audio/setting.h"

#include <utility>

#include "audio/BGMContorll.h"
#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "audio/cue_checks.h"
#include "audio/mute_switch.h"
#include "platform/components/button.h"
#include "platform/level_archive.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void setting::describe(rt::ClassInfo<setting>& c) {
    c.field("music", &setting::music)
        .field("on", &setting::on)
        .field("off", &setting::off)
        .field("mute", &setting::mute)
        .handler("OnMute", &setting::OnMute)
        .handler("OnSava", &setting::OnSava)
        .lint([](const setting& s, rt::LintContext& ctx) {
            ctx.need_own<rt::Button>("its clicks stop the music");
            if (ctx.need(s.mute, "mute", "the toggle's icon"))
                ctx.need_on<rt::Button>(s.mute->node(), "mute", "the toggle is its click");
            lint_mute_view(ctx, s.music, s.mute ? s.mute->node() : nullptr, "mute", s.on, s.off);
            const Volume* manager = live_sound_manager(ctx);
            if (manager && (!manager->loading || !manager->load_back))
                ctx.error("",
                          "the panel shows the sound manager's loading cover and its back "
                          "button, and the Volume on " +
                              manager->node()->path() + " lacks one");
        });
}

MuteView setting::view() const {
    return mute_view(world_ref(), music, mute.get(), "mute", on, off);
}

void setting::on_first_activation() {
    // Built first, so a missing source or icon throws before a handler is appended or the cover
    // goes up.
    MuteView v = view();
    rt::Button& toggle = mute->node()->component<rt::Button>();
    rt::Button& own = node()->component<rt::Button>();
    toggle.on_click().append(this, &setting::OnMute, "setting.OnMute");
    rt::World& world = world_ref();
    // SwithBGM touches only Isplay; the mute flags, the icon and the stored setting are OnMute's
    // part of the click.
    toggle.on_click().append(&BGMContorll::SwithBGM, world, "BGMContorll.SwithBGM");
    // Tested here because BGMplay would throw without a source, and the rest of the setup, the
    // cover included, would be skipped.
    if (BGMContorll::BGMmusic(world)) {
        BGMContorll::BGMplay(world);
        BGMContorll::PlayMusic(world);
    } else {
        report(*this, "on_first_activation", BGMContorll::kNoMusic);
    }
    // A click on the panel's own button mutes the music and leaves Isplay as it is.
    own.on_click().append(&BGMContorll::BGMstop, world, "BGMContorll.BGMstop");
    // With sound on, the panel's music starts muted: the toggle's first press takes the branch
    // that switches sound on.
    if (show_stored_mute(prefs(), v) == 0) v.music.set_mute(true);
    raise_cover();
}

void setting::raise_cover() {
    Volume& volume = *Volume::volume(world_ref());
    // Both parts are required before the cover is shown, since without the back button it could
    // not be left that way.
    if (!volume.loading || !volume.load_back)
        return report(*this, "on_first_activation",
                      "the sound manager has no loading cover with a back button");
    start_sequence(Start_admob(), "Start_admob");
    volume.loading->set_active(true);
    // Stays true until Start_admob reveals the button, 1 + 3 = 4 seconds after its start.
    cover_raised_ = true;
}

rt::Sequence setting::Start_admob() {
    co_await rt::wait_seconds(1);
    show_interstitial(*this, "Start_admob");
    co_await rt::wait_seconds(3);
    // Cleared once the waits are over, so a later on_deactivate leaves the cover's button alone.
    cover_raised_ = false;
    Volume::volume(world_ref())->load_back->set_active(true);
}

void setting::on_deactivate() {
    // Closed before Start_admob showed the back button: show it now, so the cover keeps a way
    // out.
    if (std::exchange(cover_raised_, false)) show_cover_back(world_ref());
}

void setting::OnMute() {
    // The view is rebuilt on each click, so a source that has gone since activation throws instead
    // of being used.
    switch_mute(world_ref(), view());
}

void setting::OnSava() {
    rt::LevelArchive* archive = rt::LevelArchive::live(world_ref()).get();
    // No live archive is an expected state here: it is logged, and the click has no other effect.
    if (!archive) return report(*this, "OnSava", "no level in play; nothing is saved");
    archive->save_level();
}

}  // namespace game

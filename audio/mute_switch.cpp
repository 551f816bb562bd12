/*
 * Keeps the music source, the cue source, the icon and the stored setting in step for the sound
 * toggles. A toggle builds a MuteView first, then either shows the stored setting through it or
 * switches it; the view holds references, so it is built for each use and not kept.
 */
#include "audio/mute_switch.h"

#include "audio/Volume.h"
#include "audio/cue_checks.h"
#include "platform/lint/lint_context.h"

#include <string>

#include "audio/Volume.h"
#include "audio/volume_keys.h"
#include "platform/error.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

MuteView mute_view(rt::World& world, const rt::Ref<rt::AudioSource>& music, rt::Image* icon,
                   const char* icon_name, rt::Texture* on, rt::Texture* off) {
    // Both tests come before the view binds its references, which cannot be null.
    if (!music) throw rt::Error("music: the object is gone or was never set");
    if (!icon) throw rt::Error(std::string(icon_name) + ": no Image");
    return MuteView{*music, cue_source(world), *icon, on, off};
}

int show_stored_mute(const rt::PrefStore& prefs, const MuteView& v) {
    // Any value other than 0 counts as muted, while switch_mute writes only 0 or 1.
    int m = prefs.get_int(keys::mute);
    v.music.set_mute(m != 0);
    v.cues.set_mute(m != 0);
    v.icon.set_texture(m != 0 ? v.off : v.on);
    return m;
}

bool switch_mute(rt::World& world, const MuteView& v) {
    rt::PrefStore& prefs = world.prefs();
    // The music source's flag decides, not the stored value. With 0 stored but the source muted, a
    // press turns sound on and stores 0 again.
    bool back_on = v.music.is_muted();
    // Needed only on the way back to sound, when cue 0 plays; it throws before any flag or the
    // icon has changed.
    if (back_on) need_cue(world, 0);
    v.music.set_mute(!back_on);
    v.cues.set_mute(!back_on);
    v.icon.set_texture(back_on ? v.on : v.off);
    // The cue source is unmuted by now, so cue 0 is heard.
    if (back_on) play_cue(world, 0);
    prefs.set_int(keys::mute, back_on ? 0 : 1);
    return back_on;
}

void lint_mute_view(rt::LintContext& ctx, const rt::Ref<rt::AudioSource>& music,
                    const rt::Node* icon, const char* icon_field, rt::Texture* on,
                    rt::Texture* off) {
    ctx.need(music, "music", "the toggle shows and switches its mute flag");
    if (!on) ctx.error("on", "is not set: the icon shows it while sound is on");
    if (!off) ctx.error("off", "is not set: the icon shows it while sound is off");
    if (icon && ctx.need_on<rt::Image>(icon, icon_field, "it shows the setting")) {
        ctx.may_show(*icon, on, "on");
        ctx.may_show(*icon, off, "off");
    }
    const Volume* manager = live_sound_manager(ctx);
    if (!manager || !manager->sound)
        ctx.error("",
                  "the toggle mutes the sound manager's cue source too, and no Volume of "
                  "the first scene or of this one has one");
}

}  // namespace game

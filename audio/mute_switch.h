#pragma once
// The mute setting as the toggles show and switch it: the music source, the cue source and an
// icon that shows `on` or `off`.

#include "platform/components/audio_source.h"
#include "platform/components/image.h"

namespace rt {
class LintContext;
class PrefStore;
class World;
}  // namespace rt

namespace game {

struct MuteView {
    rt::AudioSource& music;
    rt::AudioSource& cues;
    rt::Image& icon;
    rt::Texture* on = nullptr;
    rt::Texture* off = nullptr;
};

// Builds a toggle's view in `world`, checking every part. Throws the runtime's error naming a
// missing one.
MuteView mute_view(rt::World& world, const rt::Ref<rt::AudioSource>& music, rt::Image* icon,
                   const char* icon_name, rt::Texture* on, rt::Texture* off);

// escape-lint: checks that every part of a toggle's view is there (the icon on `icon`, named
// `icon_field`), and notes the icon's two pictures as what it may show.
void lint_mute_view(rt::LintContext& ctx, const rt::Ref<rt::AudioSource>& music,
                    const rt::Node* icon, const char* icon_field, rt::Texture* on,
                    rt::Texture* off);

// Sets both sources and the icon to the stored setting, and returns it.
int show_stored_mute(const rt::PrefStore& prefs, const MuteView& v);

// Switches by the music source's flag. If it was muted, sound comes back with cue 0 and this
// returns true; otherwise it mutes everything.
bool switch_mute(rt::World& world, const MuteView& v);

}  // namespace game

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

// The view of a toggle in `world`, every part checked: the runtime's error naming the missing one.
MuteView mute_view(rt::World& world, const rt::Ref<rt::AudioSource>& music, rt::Image* icon,
                   const char* icon_name, rt::Texture* on, rt::Texture* off);

// escape-lint: every part of a toggle's view is there (the icon on `icon`, named `icon_field`),
// and the icon's two pictures are noted as what it may show.
void lint_mute_view(rt::LintContext& ctx, const rt::Ref<rt::AudioSource>& music,
                    const rt::Node* icon, const char* icon_field, rt::Texture* on,
                    rt::Texture* off);

// Both sources and the icon as the store has the setting; returns the stored value.
int show_stored_mute(const rt::PrefStore& prefs, const MuteView& v);

// Switches by the music source's flag: muted, sound comes back with cue 0; otherwise everything
// is muted. True when sound came back.
bool switch_mute(rt::World& world, const MuteView& v);

}  // namespace game

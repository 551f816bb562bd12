#pragma once
// The settings panel: its mute toggle, the music it starts, the loading cover and an
// interstitial when it first opens, and a save of the level at once.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/audio_source.h"
#include "platform/components/image.h"

namespace game {

struct MuteView;

class setting : public rt::Behaviour {
public:
    rt::Ref<rt::AudioSource> music;  // its mute flag is the state shown
    rt::Texture* on = nullptr;
    rt::Texture* off = nullptr;
    rt::Ref<rt::Image> mute;  // the toggle's icon; its node has the toggle's button

    void on_first_activation() override;
    void on_deactivate() override;

    void OnMute();
    void OnSava();

    static void describe(rt::ClassInfo<setting>& c);

private:
    MuteView view() const;
    void raise_cover();
    // Waits 1 s for the interstitial, 3 s more for the cover's back button.
    rt::Sequence Start_admob();

    // Start_admob has put the cover up and not yet shown its back button.
    bool cover_raised_ = false;
};

}  // namespace game

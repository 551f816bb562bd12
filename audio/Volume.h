#pragma once
// The sound manager: every sound cue plays through its cue source. It survives scene loads;
// later copies remove themselves. It also carries the level-progress mirror and the idle,
// pause and network-notice state.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/audio_source.h"

namespace game {

class Volume : public rt::Behaviour {
public:
    // The one live sound manager of `world`.
    static rt::Ref<Volume>& volume(rt::World& world);

    int level = 1;
    int i = 0;
    rt::Ref<rt::AudioSource> sound;
    std::vector<rt::AudioClip*> oun;
    float time = 0;
    int More = 0;
    rt::Ref<rt::Node> loading;
    rt::Ref<rt::Node> NetworkError;
    rt::Ref<rt::Node> load_back;
    int FocusStatus = 1;
    rt::Ref<rt::Node> Image;

    void on_create() override;
    // The idle watch, the network notice and the cover's close (idle_interstitial.cpp).
    void on_fixed_step() override;
    void on_pause(bool paused) override;

    // Plays cue a once on the cue source, over whatever already sounds there.
    void OnSound(int a);
    void OnDelay();
    // Closes the loading cover: the music sounds again and the interstitial is released.
    void CloseAdmob();

    static void describe(rt::ClassInfo<Volume>& c);

private:
    rt::Sequence sound_delay();
    // The cover's sequence: quiets the music, asks for an interstitial, then shows the back
    // button.
    rt::Sequence Gb();
    void open_cover();
    // Mutes or unmutes the active node "Music". Leaves it alone while "mute" is not 0: then
    // the player has switched sound off.
    void set_music_muted(bool muted, const char* step);

    // The app went to the background for an ad of ours: its return is not the player's.
    bool ad_away_ = false;
};

// These go through the live sound manager of `world`.
// Plays cue n. Throws the runtime's error when there is no manager.
void play_cue(rt::World& world, int n);
// Cuts every cue sounding on the manager's cue source.
void stop_cues(rt::World& world);
// Throws the runtime's error when there is no manager or it has no cue source.
rt::AudioSource& cue_source(rt::World& world);
// Throws the runtime's error unless cue n can play. A handler calls it before its first change,
// so a failure leaves nothing half done.
void need_cue(rt::World& world, int n);
// Shows the cover's back button while the cover is up. A behaviour that raised the cover calls
// it when it goes before its own sequence has shown the button.
void show_cover_back(rt::World& world);

}  // namespace game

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
    // The cover's sequence: the music goes quiet, an interstitial is asked for, the back
    // button shows.
    rt::Sequence Gb();
    void open_cover();
    // The node "Music" among the active ones, while "mute" reads 0.
    void set_music_muted(bool muted, const char* step);

    // The app went to the background for an ad of ours: its return is not the player's.
    bool ad_away_ = false;
};

// Each through the live sound manager of `world`.
// Cue N; the runtime's error when there is no manager.
void play_cue(rt::World& world, int n);
// Cuts every cue sounding on the manager's cue source.
void stop_cues(rt::World& world);
// The manager's cue source; the runtime's error when there is none.
rt::AudioSource& cue_source(rt::World& world);
// The runtime's error unless cue n can play: for a handler to check before its first change.
void need_cue(rt::World& world, int n);
// While the manager's cover is up its back button shows: for a behaviour that raised the cover
// and goes before its own sequence shows the button.
void show_cover_back(rt::World& world);

}  // namespace game

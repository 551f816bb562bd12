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
    // The one live sound manager.
    static rt::Ref<Volume> volume;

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

    // Plays cue a once on the cue source, over whatever already sounds there.
    void OnSound(int a);
    void OnDelay();

    static void describe(rt::ClassInfo<Volume>& c);

private:
    rt::Sequence sound_delay();
};

// Cue N through the live sound manager; the runtime's error when there is none.
void play_cue(int n);
// Cuts every cue sounding on the live manager's cue source.
void stop_cues();

}  // namespace game

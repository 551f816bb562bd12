#pragma once
// Sound through the page's WebAudio context: each source has a gain of its own (its volume, 0
// when muted) that all its sounds go through, so one-shots overlap on a source, stopping it cuts
// them all and muting it silences them. A looping play() is the music of a source. The clips are
// fetched and decoded while the title shows: music asked for before its clip is in starts when
// it is, a one-shot is dropped. The context runs from the player's first tap on, as browsers
// require, and one-shots asked for before it are dropped rather than heard all at once then.

#include <cstdint>

#include "platform/audio_device.h"

namespace rt {

class WebAudio : public AudioDevice {
public:
    void play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
              bool muted) override;
    void play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                       bool muted) override;
    void stop(std::uint64_t source) override;
    void set_mute(std::uint64_t source, bool muted) override;
    void set_volume(std::uint64_t source, float volume) override;
    void release(std::uint64_t source) override;
};

}  // namespace rt

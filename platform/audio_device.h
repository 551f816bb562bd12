#pragma once
// What the runtime asks of a sound backend. Sources are numbered by the runtime.

#include <cstdint>

namespace rt {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The source's own clip from the start, replacing what play() started before on it.
    virtual void play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
                      bool muted) = 0;
    // A one-shot on the source, overlapping whatever sounds on it.
    virtual void play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                               bool muted) = 0;
    // Cuts everything sounding on the source, one-shots included.
    virtual void stop(std::uint64_t source) = 0;
    virtual void set_mute(std::uint64_t source, bool muted) = 0;
    virtual void set_volume(std::uint64_t source, float volume) = 0;
    // The source is gone; its sounds stop.
    virtual void release(std::uint64_t source) = 0;
};

}  // namespace rt

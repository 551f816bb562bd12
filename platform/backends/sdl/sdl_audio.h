#pragma once
// Sound through SDL2_mixer. Every sound takes a mixer channel of its own, so one-shots overlap
// on a source; the channel remembers its source, so stopping a source cuts all of its sounds
// and muting one silences them. A looping play() is the music of a source.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio_device.h"

struct Mix_Chunk;

namespace rt {

class SdlAudio : public AudioDevice {
public:
    // Opens the default output; without one every call is accepted and nothing sounds.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool is_open() const { return open_; }

    void play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
              bool muted) override;
    void play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                       bool muted) override;
    void stop(std::uint64_t source) override;
    void set_mute(std::uint64_t source, bool muted) override;
    void set_volume(std::uint64_t source, float volume) override;
    void release(std::uint64_t source) override;

    // The channels sounding for a source right now, and the mixer volume (0 to 128) of each.
    std::vector<int> channels_of(std::uint64_t source) const;
    int channel_volume(int channel) const;

private:
    struct Source {
        float volume = 1;
        bool muted = false;
        int music_channel = -1;  // what play() started, replaced by the next play()
    };
    Mix_Chunk* chunk(const AudioClip& clip);
    int start(std::uint64_t source, Mix_Chunk* chunk, int loops);
    void apply_volume(std::uint64_t source);

    bool open_ = false;
    std::map<std::uint64_t, Source> sources_;
    std::vector<std::uint64_t> owner_;  // per channel; 0 for none
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
};

}  // namespace rt

#pragma once
// A sound device that plays nothing and records everything, with the time it happened.

#include <functional>
#include <string>
#include <vector>

#include "platform/audio_device.h"

namespace rt {

struct AudioEvent {
    enum class Kind { play, one_shot, stop, mute, unmute, volume, release };
    double time = 0;
    Kind kind = Kind::play;
    std::uint64_t source = 0;
    std::string clip;  // resource path, for play and one_shot
    bool muted = false;
    float volume = 1;
};

class HeadlessAudio : public AudioDevice {
public:
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    void play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
              bool muted) override;
    void play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                       bool muted) override;
    void stop(std::uint64_t source) override;
    void set_mute(std::uint64_t source, bool muted) override;
    void set_volume(std::uint64_t source, float volume) override;
    void release(std::uint64_t source) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // Clips started (play or one-shot) from event index `from` on, in order.
    std::vector<std::string> played(std::size_t from = 0) const;
    void clear() { events_.clear(); }

private:
    void record(AudioEvent e);
    std::function<double()> clock_;
    std::vector<AudioEvent> events_;
};

}  // namespace rt

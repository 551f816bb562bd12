#pragma once

#include <cstdint>

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"

namespace rt {

class AudioClip;
class AudioDevice;

// A sound on a node, played through its world's audio device. Outside a world it keeps its
// settings and plays nothing.
class AudioSource final : public RuntimeComponent<AudioSource, "AudioSource"> {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    void set_clip(AudioClip* clip) { clip_ = clip; }
    bool is_muted() const { return mute_; }
    void set_mute(bool mute);
    // 0 is silent, 1 the clip as recorded; a scene file is held to that range.
    float volume() const { return volume_; }
    void set_volume(float volume);
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    // Played once when the source first becomes part of an active tree in a world.
    bool play_on_start = false;

    void play();
    void play_one_shot(AudioClip* clip);
    void stop();
    // True from a play() that had a clip until stop(); the device is not asked whether the sound
    // has ended.
    bool is_playing() const { return playing_; }

    std::uint64_t id() const { return id_; }
    void on_activate() override;
    void on_deactivate() override;

    static void describe(ClassInfo<AudioSource>& c);

private:
    AudioDevice* device() const;

    AudioClip* clip_ = nullptr;
    bool mute_ = false;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    std::uint64_t id_;
};

}  // namespace rt

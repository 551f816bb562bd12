#pragma once
// Sound through SDL2_mixer. Every sound takes a mixer channel of its own, so one-shots overlap
// on a source; the channel remembers its source, so stopping a source cuts all of its sounds
// and muting one silences them. A looping play() is the music of a source.
// The device opens on a thread of its own, so that neither the start nor a device that does
// not open (SDL waits for its device thread then) holds up a frame: one-shots asked for before
// it is open are dropped, music starts once it is. Until open() nothing reaches SDL, so the game
// may start (and ask for its first sounds) on another thread while the window opens.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"

struct Mix_Chunk;

namespace rt {

class SdlAudio : public AudioDevice {
public:
    // Takes every call at once; SDL is not touched before open().
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts opening the default output (SDL itself must be started); without one every call
    // is accepted and nothing sounds. Once, on the thread that calls SDL from then on, when no
    // other thread is starting a part of SDL: SDL's audio is set up beside the frames, which
    // leave it alone until it is open.
    void open();
    // Waits for the opening to end; false before open().
    bool is_open();
    // Once a frame: when the device has just opened, the music asked for meanwhile starts.
    void update();

    void play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
              bool muted) override;
    void play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                       bool muted) override;
    void stop(std::uint64_t source) override;
    void set_mute(std::uint64_t source, bool muted) override;
    void set_volume(std::uint64_t source, float volume) override;
    void release(std::uint64_t source) override;

    // The clip's file changed: what plays it from now on plays the new file, and a source's
    // music playing it starts again with it; its one-shots sounding now stop. False with *error
    // set when the new file cannot be decoded; the old sound stays then.
    bool reload_clip(const AudioClip& clip, std::string* error);

    // The channels sounding for a source right now, and the mixer volume (0 to 128) of each.
    std::vector<int> channels_of(std::uint64_t source) const;
    int channel_volume(int channel) const;

private:
    struct Source {
        float volume = 1;
        bool muted = false;
        int music_channel = -1;  // what play() started, replaced by the next play()
        bool music_loops = false;
        // Asked for while the device was opening; started once it is open.
        const AudioClip* waiting_clip = nullptr;
        bool waiting_loop = false;
    };
    // Runs on the opening thread.
    void open_device();
    // False before open() and while the device is opening; the opening thread is joined the
    // first time it is done.
    bool settled();
    void finish_opening();
    Mix_Chunk* chunk(const AudioClip& clip);
    int start(std::uint64_t source, Mix_Chunk* chunk, int loops);
    void apply_volume(std::uint64_t source);

    bool begun_ = false;  // open() was called
    std::thread opening_;
    std::atomic<bool> opened_{false};  // the opening thread is done
    bool subsystem_ = false;           // SDL's audio was started (by the opening thread)
    bool open_ = false;
    std::map<std::uint64_t, Source> sources_;
    std::vector<std::uint64_t> owner_;  // per channel; 0 for none
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
};

}  // namespace rt

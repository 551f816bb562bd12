/*
 * Plays clips on mixer channels, with the device opened on a second thread. Until that thread is
 * joined, play() only notes the volume, the mute and the clip in sources_; settled() joins it once
 * it is done and starts the music left waiting. A joinable opening_ therefore means that open_ and
 * owner_ still belong to the other thread. Afterwards owner_ tells which source last started on
 * each channel, and chunks_ keeps one decoded sound per clip for later plays to share.
 */
#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/resources.h"

namespace rt {

namespace {

constexpr int kFirstChannels = 16;

int mixer_volume(float volume, bool muted) {
    if (muted) return 0;
    // With MIX_MAX_VOLUME at 128, a volume of 0.5 gives 64 and 1.5 is held at 128. The lower bound
    // matters too: Mix_Volume takes -1 as a question and would leave the channel as it was.
    long v = std::lround(volume * MIX_MAX_VOLUME);
    return v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : static_cast<int>(v);
}

}  // namespace

SdlAudio::SdlAudio() = default;

void SdlAudio::open() {
    if (begun_) return;
    begun_ = true;
    opening_ = std::thread([this] { open_device(); });
}

SdlAudio::~SdlAudio() {
    // Joined before open_ and subsystem_ are read, as the thread may still be writing them;
    // destroying a joinable std::thread would also end the program.
    if (opening_.joinable()) opening_.join();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::open_device() {
    // Only this thread writes these until opened_ says it is done.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("no sound: %s", SDL_GetError());
    } else {
        subsystem_ = true;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_Log("no sound: %s", Mix_GetError());
        } else {
            open_ = true;
            // Sized by what the mixer really allocated, so that a channel number is always an
            // index into owner_.
            owner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
        }
    }
    end_sdl_thread();
    // Set last: whoever reads true here also sees the plain fields written above, and the join
    // that follows hardly waits.
    opened_ = true;
}

bool SdlAudio::settled() {
    if (!begun_) return false;
    // Begun but no longer joinable means finish_opening() has already run.
    if (!opening_.joinable()) return true;
    if (!opened_) return false;
    finish_opening();
    return true;
}

void SdlAudio::finish_opening() {
    opening_.join();
    for (auto& [id, s] : sources_) {
        const AudioClip* clip = s.waiting_clip;
        // Cleared even when the device failed to open, so no clip stays waiting.
        s.waiting_clip = nullptr;
        if (!clip || !open_) continue;
        s.music_loops = s.waiting_loop;
        if (Mix_Chunk* c = chunk(*clip)) s.music_channel = start(id, c, s.waiting_loop ? -1 : 0);
    }
}

bool SdlAudio::is_open() {
    if (opening_.joinable()) finish_opening();
    return begun_ && open_;
}

void SdlAudio::update() {
    settled();
}

namespace {

// The mixer leaves the file open when a file is too short to tell its kind: closed here, always.
Mix_Chunk* decode(const AudioClip& clip) {
    SDL_RWops* file = SDL_RWFromFile(clip.file().string().c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return c;
}

}  // namespace

Mix_Chunk* SdlAudio::chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
    Mix_Chunk* c = decode(clip);
    if (!c) SDL_Log("cannot decode \"%s\": %s", clip.path().c_str(), Mix_GetError());
    // A failed decode is kept as null, so later plays neither read the file nor log again;
    // reload_clip() can replace it.
    chunks_[&clip] = c;
    return c;
}

bool SdlAudio::reload_clip(const AudioClip& clip, std::string* error) {
    // Not decoded yet (or no device): the next play reads the new file.
    auto found = chunks_.find(&clip);
    // settled() may itself decode this clip as waiting music. `found` is still end() then, and the
    // sound already comes from the new file.
    if (!settled() || !open_ || found == chunks_.end()) return true;
    Mix_Chunk* fresh = decode(clip);
    if (!fresh) {
        *error = std::string("cannot decode the sound: ") + Mix_GetError();
        return false;
    }
    Mix_Chunk* old = found->second;
    found->second = fresh;
    if (!old) return true;
    // The music of each source that was playing it starts again, from its start; the rest stops
    // as the chunk is freed.
    for (auto& [id, s] : sources_) {
        // The music may have ended and its channel gone to another sound, so the stored number
        // counts only while owner, playing state and chunk still match.
        if (s.music_channel < 0 || owner_[static_cast<std::size_t>(s.music_channel)] != id ||
            !Mix_Playing(s.music_channel) || Mix_GetChunk(s.music_channel) != old)
            continue;
        Mix_HaltChannel(s.music_channel);
        s.music_channel = start(id, fresh, s.music_loops ? -1 : 0);
    }
    Mix_FreeChunk(old);
    return true;
}

int SdlAudio::start(std::uint64_t source, Mix_Chunk* c, int loops) {
    int channel = Mix_PlayChannel(-1, c, loops);
    if (channel < 0) {
        // Every channel is busy: twice as many, then once more.
        int count = Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2);
        // The first growth takes 16 channels to 32; new ones belong to no source.
        owner_.resize(static_cast<std::size_t>(count), 0);
        channel = Mix_PlayChannel(-1, c, loops);
    }
    if (channel < 0) return -1;
    owner_[static_cast<std::size_t>(channel)] = source;
    const Source& s = sources_[source];
    // A channel keeps the volume of its previous sound, so it is set at every start.
    Mix_Volume(channel, mixer_volume(s.volume, s.muted));
    return channel;
}

void SdlAudio::play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
                    bool muted) {
    Source& s = sources_[source];
    s.volume = volume;
    s.muted = muted;
    if (!settled()) {
        // A later play() replaces the waiting clip, so only the last one asked for starts.
        s.waiting_clip = &clip;
        s.waiting_loop = loop;
        return;
    }
    if (!open_) return;
    if (s.music_channel >= 0 && owner_[static_cast<std::size_t>(s.music_channel)] == source)
        Mix_HaltChannel(s.music_channel);
    s.music_channel = -1;
    s.music_loops = loop;
    if (Mix_Chunk* c = chunk(clip)) s.music_channel = start(source, c, loop ? -1 : 0);
}

void SdlAudio::play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                             bool muted) {
    Source& s = sources_[source];
    s.volume = volume;
    s.muted = muted;
    // A cue heard late is worse than none.
    if (!settled() || !open_) return;
    if (Mix_Chunk* c = chunk(clip)) start(source, c, 0);
}

std::vector<int> SdlAudio::channels_of(std::uint64_t source) const {
    std::vector<int> out;
    // owner_ is not cleared when a sound ends, hence the Mix_Playing test below.
    if (opening_.joinable() || !open_) return out;
    for (std::size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == source && Mix_Playing(static_cast<int>(ch)))
            out.push_back(static_cast<int>(ch));
    return out;
}

int SdlAudio::channel_volume(int channel) const {
    return !opening_.joinable() && open_ ? Mix_Volume(channel, -1) : 0;
}

void SdlAudio::stop(std::uint64_t source) {
    settled();
    for (int ch : channels_of(source)) Mix_HaltChannel(ch);
    if (auto it = sources_.find(source); it != sources_.end()) {
        it->second.music_channel = -1;
        // Without this, music stopped during the opening would start once the device is open.
        it->second.waiting_clip = nullptr;
    }
}

void SdlAudio::apply_volume(std::uint64_t source) {
    // The callers store the new value first, so waiting music that starts here already has it.
    settled();
    const Source& s = sources_[source];
    for (int ch : channels_of(source)) Mix_Volume(ch, mixer_volume(s.volume, s.muted));
}

void SdlAudio::set_mute(std::uint64_t source, bool muted) {
    sources_[source].muted = muted;
    apply_volume(source);
}

void SdlAudio::set_volume(std::uint64_t source, float volume) {
    sources_[source].volume = volume;
    apply_volume(source);
}

void SdlAudio::release(std::uint64_t source) {
    // Must precede the loop: stop() finds the channels through owner_.
    stop(source);
    for (auto& o : owner_)
        if (o == source) o = 0;
    sources_.erase(source);
}

}  // namespace rt

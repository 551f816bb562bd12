/*
 * Passes each audio call on to the page's script, which does the playing; no state is kept on this
 * side. The source number identifies a source across the calls, from play() to release(). It
 * crosses as a double, flags cross as ints that the script side turns back into booleans, and
 * clips are named by their file path.
 */
#include "platform/backends/web/web_audio.h"

#include <emscripten.h>

#include "platform/resources.h"

namespace rt {

namespace {

// Source numbers pass as doubles: exact far beyond the sources a game makes.
EM_JS(void, audio_play, (double source, const char* file, float volume, int loop, int muted),
      { EscapeWeb.play(source, UTF8ToString(file), volume, loop != 0, muted != 0); });
EM_JS(void, audio_shot, (double source, const char* file, float volume, int muted),
      { EscapeWeb.playOneShot(source, UTF8ToString(file), volume, muted != 0); });
EM_JS(void, audio_stop, (double source), { EscapeWeb.stop(source); });
EM_JS(void, audio_mute, (double source, int muted), { EscapeWeb.setMute(source, muted != 0); });
EM_JS(void, audio_volume, (double source, float volume), { EscapeWeb.setVolume(source, volume); });
EM_JS(void, audio_release, (double source), { EscapeWeb.release(source); });

// A double holds whole numbers exactly up to 2^53; beyond that two sources could get the same
// number.
double id(std::uint64_t source) {
    return static_cast<double>(source);
}

}  // namespace

void WebAudio::play(std::uint64_t source, const AudioClip& clip, float volume, bool loop,
                    bool muted) {
    // The path is a temporary that lives until this call ends; UTF8ToString has copied it into a
    // JavaScript string before then.
    audio_play(id(source), clip.file().string().c_str(), volume, loop, muted);
}

void WebAudio::play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                             bool muted) {
    audio_shot(id(source), clip.file().string().c_str(), volume, muted);
}

void WebAudio::stop(std::uint64_t source) {
    audio_stop(id(source));
}

void WebAudio::set_mute(std::uint64_t source, bool muted) {
    audio_mute(id(source), muted);
}

void WebAudio::set_volume(std::uint64_t source, float volume) {
    audio_volume(id(source), volume);
}

void WebAudio::release(std::uint64_t source) {
    audio_release(id(source));
}

}  // namespace rt

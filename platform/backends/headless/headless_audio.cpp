/*
 * Stands in for a sound device by turning each call into an AudioEvent. Every call goes through
 * record(), which stamps the time and appends, so events_ holds the calls in the order they came.
 * played() filters that log down to the clips started.
 */
#include "platform/backends/headless/headless_audio.h"

#include "platform/resources.h"

namespace rt {

void HeadlessAudio::record(AudioEvent e) {
    // Replaces the 0 the callers put there; without a clock the time stays 0.
    e.time = clock_ ? clock_() : 0;
    events_.push_back(std::move(e));
}

// The loop flag is not recorded, so looping and single plays look the same in the log.
void HeadlessAudio::play(std::uint64_t source, const AudioClip& clip, float volume, bool,
                         bool muted) {
    record({0, AudioEvent::Kind::play, source, clip.path(), muted, volume});
}

void HeadlessAudio::play_one_shot(std::uint64_t source, const AudioClip& clip, float volume,
                                  bool muted) {
    record({0, AudioEvent::Kind::one_shot, source, clip.path(), muted, volume});
}

void HeadlessAudio::stop(std::uint64_t source) {
    record({0, AudioEvent::Kind::stop, source, {}, false, 1});
}

void HeadlessAudio::set_mute(std::uint64_t source, bool muted) {
    record({0, muted ? AudioEvent::Kind::mute : AudioEvent::Kind::unmute, source, {}, muted, 1});
}

void HeadlessAudio::set_volume(std::uint64_t source, float volume) {
    record({0, AudioEvent::Kind::volume, source, {}, false, volume});
}

void HeadlessAudio::release(std::uint64_t source) {
    record({0, AudioEvent::Kind::release, source, {}, false, 1});
}

std::vector<std::string> HeadlessAudio::played(std::size_t from) const {
    std::vector<std::string> out;
    // Clips started muted count too; a `from` at or past the end gives an empty list.
    for (std::size_t i = from; i < events_.size(); ++i)
        if (events_[i].kind == AudioEvent::Kind::play ||
            events_[i].kind == AudioEvent::Kind::one_shot)
            out.push_back(events_[i].clip);
    return out;
}

}  // namespace rt

/*
 * Holds a sound's settings on a node and passes play, stop, mute and volume on to the audio device
 * of the node's world. Calls carry the source's id, drawn from a process-wide counter; with no
 * device they change just the fields. play hands over the current volume, loop and mute, so what
 * was set earlier takes effect then.
 */
#include "platform/components/audio_source.h"

#include <atomic>

#include "platform/audio_device.h"
#include "platform/registry.h"
#include "platform/services.h"

namespace rt {

namespace {
std::atomic<std::uint64_t> next_source_id{1};
}

AudioSource::AudioSource() : id_(next_source_id++) {}

// A copy gets an id of its own, so the device can tell the two apart, and it starts as not playing
// even if the original was.
AudioSource::AudioSource(const AudioSource& other)
    : RuntimeComponent(other),
      play_on_start(other.play_on_start),
      clip_(other.clip_),
      mute_(other.mute_),
      volume_(other.volume_),
      loop_(other.loop_),
      id_(next_source_id++) {}

void AudioSource::describe(ClassInfo<AudioSource>& c) {
    // Mute and volume go through their setters: the device hears of them.
    c.property(
         "clip", [](const AudioSource& a) { return a.clip(); },
         [](AudioSource& a, AudioClip* v) { a.set_clip(v); })
        .property(
            "mute", [](const AudioSource& a) { return a.is_muted(); },
            [](AudioSource& a, bool v) { a.set_mute(v); })
        .property(
            "volume", [](const AudioSource& a) { return a.volume(); },
            [](AudioSource& a, float v) { a.set_volume(v); })
        .range(0.0f, 1.0f)
        .property(
            "loop", [](const AudioSource& a) { return a.loop(); },
            [](AudioSource& a, bool v) { a.set_loop(v); })
        .field("playOnStart", &AudioSource::play_on_start)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop)
        .handler("SetMute", &AudioSource::set_mute);
}

AudioSource::~AudioSource() {
    if (AudioDevice* d = device()) d->release(id_);
}

AudioDevice* AudioSource::device() const {
    Services* s = services();
    return s ? s->audio : nullptr;
}

void AudioSource::on_activate() {
    if (play_on_start) play();
}

void AudioSource::on_deactivate() {
    // One-shots do not set playing_, so a source that has played nothing else sends no stop here.
    if (playing_) stop();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    if (AudioDevice* d = device()) d->set_mute(id_, mute);
}

void AudioSource::set_volume(float volume) {
    volume_ = volume;
    if (AudioDevice* d = device()) d->set_volume(id_, volume);
}

void AudioSource::play() {
    if (!clip_) return;
    // Set even with no device, so is_playing tells that play was asked for, not that sound is
    // heard.
    playing_ = true;
    if (AudioDevice* d = device()) d->play(id_, *clip_, volume_, loop_, mute_);
}

void AudioSource::play_one_shot(AudioClip* clip) {
    if (!clip) return;
    if (AudioDevice* d = device()) d->play_one_shot(id_, *clip, volume_, mute_);
}

void AudioSource::stop() {
    playing_ = false;
    if (AudioDevice* d = device()) d->stop(id_);
}

}  // namespace rt

#include "audio/Volume.h"

#include "audio/behaviour_tools.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

rt::Ref<Volume> Volume::volume;

void Volume::describe(rt::ClassInfo<Volume>& c) {
    // The sound manager exists before anything else of its scene is created.
    c.order(-1000)
        .field("level", &Volume::level)
        .field("i", &Volume::i)
        .field("sound", &Volume::sound)
        .field("oun", &Volume::oun)
        .field("time", &Volume::time)
        .field("More", &Volume::More)
        .field("loading", &Volume::loading)
        .field("NetworkError", &Volume::NetworkError)
        .field("load_back", &Volume::load_back)
        .field("FocusStatus", &Volume::FocusStatus)
        .field("Image", &Volume::Image)
        .handler("OnSound", &Volume::OnSound)
        .handler("OnDelay", &Volume::OnDelay)
        .handler("CloseAdmob", &Volume::CloseAdmob);
}

void Volume::on_create() {
    claim_instance(volume, *this);
}

void Volume::OnSound(int a) {
    sound->play_one_shot(rt::at(oun, a));
}

void Volume::OnDelay() {
    start_sequence(sound_delay(), "sound_delay");
}

rt::Sequence Volume::sound_delay() {
    co_await rt::wait_seconds(0.6);
    play_cue(5);
}

void play_cue(int n) {
    Volume::volume->OnSound(n);
}

void stop_cues() {
    Volume::volume->sound->stop();
}

rt::AudioSource& cue_source() {
    return *Volume::volume->sound;
}

void need_cue(int n) {
    cue_source();
    rt::at(Volume::volume->oun, n);
}

void show_cover_back() {
    Volume* volume = Volume::volume.get();
    if (volume && volume->loading && volume->loading->active_self() && volume->load_back)
        volume->load_back->set_active(true);
}

}  // namespace game

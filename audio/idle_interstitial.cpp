// The sound manager's loading cover: the idle interstitial, the network notice and the pause
// handling.

#include <utility>

#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "audio/volume_keys.h"
#include "platform/ads/ad_service.h"
#include "platform/components/audio_source.h"
#include "platform/node.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

namespace {

// Idle time grows by 0.1 a fixed step. Float sums reach this at the 9001st step, not the 9000th.
constexpr float kIdleLimit = 900.0f;

rt::ads::AdService* live_ads(rt::World& world) {
    return rt::ads::AdService::live(world).get();
}

}  // namespace

void Volume::on_fixed_step() {
    time += 0.1f;
    if (world_ref().primary_press_began()) {
        time = 0;
    } else if (time >= kIdleLimit) {
        time = 0;
        if (loading && !loading->active_self()) open_cover();
    }
    level = prefs().get_int(keys::level);
    if (NetworkError) {
        // Offline, the interstitial the cover waits for cannot come.
        if (!world_ref().network_reachable() && loading && loading->active_self()) {
            log_debug("当前没有网络！");
            NetworkError->set_active(true);
        } else {
            NetworkError->set_active(false);
        }
    }
    if (rt::ads::AdService* ads = live_ads(world_ref()); ads && ads->interstitial_opened())
        CloseAdmob();
}

void Volume::open_cover() {
    // A sound manager without a cover paces no interstitials.
    if (!loading) return;
    if (!load_back) return report(*this, "Gb", "no load_back: the cover would have no way out");
    loading->set_active(true);
    start_sequence(Gb(), "Gb");
}

rt::Sequence Volume::Gb() {
    set_music_muted(true, "Gb");
    co_await rt::wait_seconds(1);
    show_interstitial(*this, "Gb");
    co_await rt::wait_seconds(3);
    load_back->set_active(true);
}

void Volume::CloseAdmob() {
    FocusStatus = 1;
    // The cover's own sequence ends with it: no interstitial asked for behind a closed cover.
    stop_sequence("Gb");
    if (loading) loading->set_active(false);
    if (load_back) load_back->set_active(false);
    set_music_muted(false, "CloseAdmob");
    if (rt::ads::AdService* ads = live_ads(world_ref())) ads->release_interstitial();
    if (Image) Image->set_active(true);
}

void Volume::set_music_muted(bool muted, const char* step) {
    if (prefs().get_int(keys::mute) != 0) return;
    rt::Node* music = world_ref().find_active("Music");
    auto* source = music ? music->get_component<rt::AudioSource>() : nullptr;
    if (!source) return report(*this, step, "no active node \"Music\" with an AudioSource");
    source->set_mute(muted);
}

void Volume::on_pause(bool paused) {
    if (paused) {
        // The game's own ad sends the app away; the player has not left.
        if (rt::ads::AdService* ads = live_ads(world_ref()); ads && ads->has_ad_in_front()) {
            ad_away_ = true;
            return;
        }
        if (loading && loading->active_self()) {
            FocusStatus = 1;
            CloseAdmob();
        }
        return;
    }
    if (std::exchange(ad_away_, false)) return;
    if (++FocusStatus == 2) {
        FocusStatus = 0;
        open_cover();
    }
}

}  // namespace game

// What the ad service does on the ads SDK's events, and its retries of failed loads.

#include <algorithm>

#include "ads/admobdemo.h"
#include "audio/Volume.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr double kLongestRetry = 60;

}  // namespace

void admobdemo::add_callbacks() {
    // The shared rewarded video outlives this service, so every handler checks the service is
    // still there.
    const rt::Ref<admobdemo> self(this);
    auto call = [self](void (admobdemo::*f)()) {
        return [self, f](auto&&...) {
            if (admobdemo* s = self.get()) (s->*f)();
        };
    };
    interstitialAd->loaded.add(call(&admobdemo::on_interstitial_loaded));
    interstitialAd->failed_to_load.add(call(&admobdemo::on_interstitial_failed));
    interstitialAd->opening.add(call(&admobdemo::on_interstitial_opening));
    rewardBasedVideoAd->loaded.add(call(&admobdemo::on_video_loaded));
    rewardBasedVideoAd->failed_to_load.add(call(&admobdemo::on_video_failed));
    rewardBasedVideoAd->opening.add(call(&admobdemo::on_video_opening));
    rewardBasedVideoAd->closed.add(call(&admobdemo::on_video_closed));
    rewardBasedVideoAd->rewarded.add(call(&admobdemo::on_reward));
    // Clears in_front_, not a flag of the game's: it only tells that the interstitial has left
    // the screen.
    interstitialAd->closed.add([self] {
        if (admobdemo* s = self.get()) s->in_front_ = false;
    });
}

void admobdemo::on_interstitial_loaded() {
    interstitial_retry_.delay = 1;
    // Loaded when nobody wants it: keep it for the next ShowInterstitial.
    if (DisplayInterstitial) show_interstitial_ad();
}

void admobdemo::on_interstitial_failed() {
    if (DisplayInterstitial)
        schedule(interstitial_retry_, &admobdemo::DisplayInterstitial,
                 &admobdemo::load_interstitial);
}

void admobdemo::on_interstitial_opening() {
    world_ref().time().time_scale = 1;
    interstitial_0 = true;
    Videohint = 3;
    if (Video_m) {
        Video = true;
        Video_m = false;
    }
    if (Volume* volume = Volume::volume(world_ref()).get()) volume->FocusStatus = 0;
    DisplayInterstitial = true;
}

void admobdemo::on_video_loaded() {
    video_retry_.delay = 1;
    if (DisplayVideo) show_video();
}

void admobdemo::on_video_failed() {
    ++video_failures_;
    if (DisplayVideo) schedule(video_retry_, &admobdemo::DisplayVideo, &admobdemo::load_video);
}

void admobdemo::on_video_opening() {
    DisplayVideo = false;
    Opened = true;
    Videohint = 3;
}

void admobdemo::on_video_closed() {
    world_ref().time().time_scale = 1;
    if (isRewardedVideoCompleted) {
        Videohint = 2;
        isRewardedVideoCompleted = false;
    }
    DisplayVideo = false;
    in_front_ = false;
}

void admobdemo::on_reward() {
    Videohint = 1;
    world_ref().time().time_scale = 1;
    isRewardedVideoCompleted = true;
}

void admobdemo::load_interstitial() {
    interstitialAd->load(interstitialRequest);
}

void admobdemo::load_video() {
    rewardBasedVideoAd->load(rewardBasedVideoRequest, videoID);
}

void admobdemo::show_interstitial_ad() {
    in_front_ = true;
    interstitialAd->show();
}

void admobdemo::show_video() {
    in_front_ = true;
    rewardBasedVideoAd->show();
}

void admobdemo::schedule(Retry& retry, bool admobdemo::*wanted, void (admobdemo::*load)()) {
    stop_sequence(retry.pending);
    retry.pending = start_sequence(retry_load(retry.delay, wanted, load), "retry");
    retry.delay = std::min(retry.delay * 2, kLongestRetry);
}

rt::Sequence admobdemo::retry_load(double delay, bool admobdemo::*wanted,
                                   void (admobdemo::*load)()) {
    // Real time: the game's time scale may stand still while an ad is due.
    co_await rt::wait_real_seconds(delay);
    if (this->*wanted) (this->*load)();
}

}  // namespace game

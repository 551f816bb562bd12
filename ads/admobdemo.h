#pragma once
// The ad service: every banner, interstitial and rewarded video goes through it. It survives
// scene loads; later copies remove themselves. The ads SDK's events only set its flags, which
// the level completion and the sound manager's cover read.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/ads_sdk.h"
#include "platform/class_info.h"
#include "platform/sequence.h"

namespace game {

class admobdemo : public rt::ads::AdService {
public:
    // The one live ad service of `world`.
    static rt::Ref<admobdemo>& instance(rt::World& world);

    // Taken from game.json's product settings. Where game.json has none, the scene's value stays.
    std::string appID;
    std::string bannerID;
    std::string interstitialID;
    std::string videoID;
    std::string nativeBannerID;
    bool DisplayVideo = false;
    bool DisplayInterstitial = false;
    bool isRewardedVideoCompleted = false;
    bool once = false;
    bool Opened = false;
    // Set when an interstitial asked for with Video_m has opened. The level completion clears it.
    bool Video = false;
    bool Video_m = false;
    bool interstitial_0 = false;
    int Videohint = 0;

    void on_create() override;
    void on_frame() override;
    void on_pause(bool paused) override;

    void initAdmob();
    void ShowInterstitial() override;
    void Removeinterstitial();
    void ShowBannerTop();
    void ShowBannerMiddle();
    void RemoveBanner();
    void ShowRewardedVideo();

    void release_interstitial() override;
    bool interstitial_opened() const override { return interstitial_0; }
    bool has_ad_in_front() const override { return in_front_; }
    // Rewarded videos that failed to load so far (no fill, no network): the hints give their
    // answer without one.
    int video_failures() const { return video_failures_; }

    static void describe(rt::ClassInfo<admobdemo>& c);

private:
    // Tries a failed load again after 1 s, 2 s, 4 s ... up to a minute.
    struct Retry {
        double delay = 1;
        rt::SequenceHandle pending;
    };

    // The eight handlers of the SDK's events, in this order.
    void add_callbacks();
    void on_interstitial_loaded();
    void on_interstitial_failed();
    void on_interstitial_opening();
    void on_video_loaded();
    void on_video_failed();
    void on_video_opening();
    void on_video_closed();
    void on_reward();
    void load_interstitial();
    void load_video();
    void show_interstitial_ad();
    void show_video();
    void add_banner(std::unique_ptr<rt::ads::BannerView> banner);
    void schedule(Retry& retry, bool admobdemo::*wanted, void (admobdemo::*load)());
    rt::Sequence retry_load(double delay, bool admobdemo::*wanted, void (admobdemo::*load)());

    // Keeps every banner made: each stays up until hidden. bannerView is the last one.
    std::vector<std::unique_ptr<rt::ads::BannerView>> banners_;
    rt::ads::BannerView* bannerView = nullptr;
    std::unique_ptr<rt::ads::InterstitialAd> interstitialAd;
    rt::ads::RewardedVideoAd* rewardBasedVideoAd = nullptr;
    rt::ads::AdRequest bannerRequest;
    rt::ads::AdRequest interstitialRequest;
    rt::ads::AdRequest rewardBasedVideoRequest;
    Retry interstitial_retry_;
    Retry video_retry_;
    bool in_front_ = false;
    int video_failures_ = 0;
};

// Reads and clears Video of the ad service of `world`. Only the first caller after an
// interstitial asked for with Video_m has opened gets true.
bool take_video_signal(rt::World& world);

}  // namespace game

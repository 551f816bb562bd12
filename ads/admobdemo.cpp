/*
 * Runs the ads of one world: it prepares the ads SDK on creation, then carries out requests for
 * banners, interstitials and rewarded videos. An interstitial or video that is already loaded is
 * shown at once. Otherwise a load starts, and the SDK event handlers in admobdemo_events.cpp show
 * the ad later if its Display flag is still set. Those handlers also set the flags that on_frame
 * and take_video_signal consume here.
 */
#include "ads/admobdemo.h"

#include "audio/behaviour_tools.h"
#include "platform/components/collider.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/world.h"

namespace game {

rt::Ref<admobdemo>& admobdemo::instance(rt::World& world) {
    return world.slot<rt::Live<admobdemo>>().ref;
}

void admobdemo::describe(rt::ClassInfo<admobdemo>& c) {
    c.field("appID", &admobdemo::appID)
        .field("bannerID", &admobdemo::bannerID)
        .field("interstitialID", &admobdemo::interstitialID)
        .field("videoID", &admobdemo::videoID)
        .field("nativeBannerID", &admobdemo::nativeBannerID)
        .field("DisplayVideo", &admobdemo::DisplayVideo)
        .field("DisplayInterstitial", &admobdemo::DisplayInterstitial)
        .field("isRewardedVideoCompleted", &admobdemo::isRewardedVideoCompleted)
        .field("once", &admobdemo::once)
        .field("Opened", &admobdemo::Opened)
        .field("Video", &admobdemo::Video)
        .field("Video_m", &admobdemo::Video_m)
        .field("interstitial_0", &admobdemo::interstitial_0)
        .field("Videohint", &admobdemo::Videohint)
        .handler("ShowInterstitial", &admobdemo::ShowInterstitial)
        .handler("Removeinterstitial", &admobdemo::Removeinterstitial)
        .handler("ShowBannerTop", &admobdemo::ShowBannerTop)
        .handler("ShowBannerMiddle", &admobdemo::ShowBannerMiddle)
        .handler("RemoveBanner", &admobdemo::RemoveBanner)
        .handler("ShowRewardedVideo", &admobdemo::ShowRewardedVideo)
        .lint([](const admobdemo& a, rt::LintContext& ctx) {
            ctx.check_kept_root();
            // Either source is enough, because initAdmob falls back to the scene's value: an empty
            // setting with a filled field gives no warning.
            for (auto [key, field, value] :
                 {std::tuple{"adAppId", "appID", &a.appID},
                  std::tuple{"interstitialId", "interstitialID", &a.interstitialID}})
                if (ctx.game().setting(key).empty() && value->empty())
                    ctx.warning(field, std::string("is empty, and so is the ") + key +
                                           " setting of game.json: the ads SDK gets no id");
        });
}

void admobdemo::on_create() {
    // A copy that fails the claim stops here, before it makes an interstitial of its own or adds
    // handlers to the shared rewarded video.
    if (!claim_instance(instance(world_ref()), *this)) return;
    live(world_ref()) = this;
    initAdmob();
}

void admobdemo::initAdmob() {
    if (rt::SceneManager* scenes = world_ref().scenes()) {
        const rt::GameConfig& config = scenes->config();
        for (auto [key, field] :
             {std::pair{"adAppId", &appID}, std::pair{"bannerId", &bannerID},
              std::pair{"interstitialId", &interstitialID}, std::pair{"rewardedId", &videoID}})
            if (std::string value = config.setting(key); !value.empty()) *field = value;
    }
    // Copied after the settings are read, so it follows bannerId of game.json and replaces
    // whatever the scene held.
    nativeBannerID = bannerID;
    rt::ads::AdsSdk* sdk = world_ref().ads();
    // Without an SDK both ad pointers stay null, which the Show methods check for.
    if (!sdk) return report(*this, "initAdmob", "no ads SDK; no ad will show");
    sdk->initialize(appID);
    interstitialAd = sdk->create_interstitial(interstitialID);
    rewardBasedVideoAd = &sdk->rewarded_video();
    bannerRequest = rt::ads::default_request();
    interstitialRequest = rt::ads::default_request();
    rewardBasedVideoRequest = rt::ads::default_request();
    // Comes last: it uses interstitialAd and rewardBasedVideoAd without a null check.
    add_callbacks();
}

void admobdemo::ShowInterstitial() {
    // Only a fresh request starts the delay over. Asking again after failed loads that waited 1, 2
    // and 4 s leaves the next wait at 8 s.
    if (!DisplayInterstitial) interstitial_retry_.delay = 1;
    DisplayInterstitial = true;
    if (!interstitialAd) return;
    if (interstitialAd->is_loaded()) return show_interstitial_ad();
    // The load below replaces the waiting retry, which would otherwise load a second time.
    stop_sequence(interstitial_retry_.pending);
    load_interstitial();
}

void admobdemo::Removeinterstitial() {
    if (interstitialAd) interstitialAd->destroy();
    DisplayInterstitial = false;
}

// Unlike Removeinterstitial, this also makes interstitial_opened() false again. With
// DisplayInterstitial cleared, a retry still waiting wakes up and loads nothing.
void admobdemo::release_interstitial() {
    if (interstitialAd) interstitialAd->destroy();
    DisplayInterstitial = false;
    interstitial_0 = false;
}

void admobdemo::ShowBannerTop() {
    if (rt::ads::AdsSdk* sdk = world_ref().ads())
        add_banner(
            sdk->create_banner(bannerID, rt::ads::AdSize::banner(), rt::ads::AdPosition::top));
}

void admobdemo::ShowBannerMiddle() {
    if (rt::ads::AdsSdk* sdk = world_ref().ads())
        add_banner(sdk->create_banner(bannerID, rt::ads::AdSize::banner(), 230, 215));
}

void admobdemo::add_banner(std::unique_ptr<rt::ads::BannerView> banner) {
    // An earlier banner stays as it is: neither hidden nor destroyed.
    banners_.push_back(std::move(banner));
    // Points at the banner itself, not at the vector's element, so it stays valid when banners_
    // grows.
    bannerView = banners_.back().get();
    bannerView->load(bannerRequest);
}

void admobdemo::RemoveBanner() {
    if (bannerView) bannerView->hide();
}

void admobdemo::ShowRewardedVideo() {
    if (!Video_m || !rewardBasedVideoAd) return;
    // DisplayVideo is only read here, not set: without it a loaded video is not shown, and
    // on_video_loaded holds back the new one too.
    if (rewardBasedVideoAd->is_loaded() && DisplayVideo) return show_video();
    stop_sequence(video_retry_.pending);
    rewardBasedVideoAd->load(rt::ads::default_request(), videoID);
}

// Once a rewarded video has opened, waits for the camera's ray to hit the node "Cube", then sets
// the time scale to 1. Clearing both flags makes this happen once; until the hit, every frame
// tries again.
void admobdemo::on_frame() {
    if (!once || !Opened) return;
    rt::Collider* hit = world_ref().raycast_from_main_camera({0, 0, 150}, 150);
    if (!hit || hit->node()->name() != "Cube") return;
    once = false;
    Opened = false;
    world_ref().time().time_scale = 1;
}

bool take_video_signal(rt::World& world) {
    admobdemo* ads = admobdemo::instance(world).get();
    // A world with no live ad service answers like one with no signal.
    if (!ads || !ads->Video) return false;
    ads->Video = false;
    return true;
}

void admobdemo::on_pause(bool paused) {
    // Back in front: whatever ad sent the app away is over.
    if (!paused) in_front_ = false;
}

}  // namespace game

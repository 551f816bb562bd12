// The simulated ads SDK's full-screen ads in the window: countdowns, the close button, the
// reward at the end of a video, and presses taken from the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/common/ads_overlay.h"

namespace rt::test {
namespace {

// At 720 pixels of height a density-independent pixel is two pixels, which the banner test counts
// on.
constexpr Vec2 kWindow{1280, 720};

bool has(const ads::SimulatedAdsSdk& sdk, const std::string& line) {
    const auto& h = sdk.history();
    return std::find(h.begin(), h.end(), line) != h.end();
}

// The tests pass the time in by hand, as seconds given to dispatch(), press() and update(), so
// countdowns run without waiting.
class AdsOverlayTest : public ::testing::Test {
protected:
    // Loads and shows an interstitial (or the rewarded video); it is on screen from t = 0.2.
    void show(bool rewarded) {
        if (rewarded) {
            sdk_.rewarded_video().load(ads::default_request(), "video");
        } else {
            // The caller owns a new interstitial, so the fixture keeps it beyond show(); the
            // rewarded video belongs to the SDK.
            ad_ = sdk_.create_interstitial("inter");
            ad_->load(ads::default_request());
        }
        // The load needs these dispatches to finish before the ad can be shown. The one at 0.2
        // puts it on screen, and countdowns are reckoned from there.
        sdk_.dispatch(0);
        sdk_.dispatch(0.1);
        if (rewarded)
            sdk_.rewarded_video().show();
        else
            ad_->show();
        sdk_.dispatch(0.2);
        ASSERT_TRUE(overlay_.is_showing());
    }
    Vec2 close() const {
        PixelRect r = overlay_.close_button(kWindow);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Declared first, so destroyed last: the overlay and the interstitial are both made from this
    // SDK.
    ads::SimulatedAdsSdk sdk_;
    AdsOverlay overlay_{sdk_};
    std::unique_ptr<ads::InterstitialAd> ad_;
};

TEST_F(AdsOverlayTest, InterstitialClosesOnlyAfterItsCountdown) {
    show(false);
    EXPECT_TRUE(overlay_.press({10, 700}, kWindow, 1.0)) << "the ad takes every press";
    EXPECT_TRUE(overlay_.press(close(), kWindow, 1.0));
    EXPECT_TRUE(overlay_.is_showing()) << "closed before its countdown ran out";
    // An interstitial lasts 3 s from 0.2, so at 1.0 there are 0.2 + 3 - 1.0 = 2.2 s left.
    EXPECT_NEAR(overlay_.seconds_left(1.0), 2.2, 1e-9);
    // The very moment the countdown reaches zero already counts as over.
    EXPECT_TRUE(overlay_.press(close(), kWindow, 0.2 + AdsOverlay::kInterstitialSeconds));
    EXPECT_FALSE(overlay_.is_showing());
    sdk_.dispatch(3.5);
    EXPECT_TRUE(has(sdk_, "interstitial closed inter"));
}

TEST_F(AdsOverlayTest, CanCloseSaysWhenTheCloseButtonTakesAPress) {
    EXPECT_FALSE(overlay_.can_close(1.0)) << "no ad";
    show(false);
    EXPECT_FALSE(overlay_.can_close(1.0)) << "an interstitial's countdown";
    EXPECT_TRUE(overlay_.can_close(0.2 + AdsOverlay::kInterstitialSeconds));
    overlay_.press(close(), kWindow, 0.2 + AdsOverlay::kInterstitialSeconds);
    // The countdown has run out by 4.0, but with no ad on screen there is nothing to close.
    EXPECT_FALSE(overlay_.can_close(4.0)) << "closed";
}

// Unlike an interstitial, a video has no countdown before its close button works; closing early
// costs the reward instead.
TEST_F(AdsOverlayTest, CanCloseAVideoAtOnce) {
    show(true);
    EXPECT_TRUE(overlay_.can_close(0.2));
    EXPECT_TRUE(overlay_.press(close(), kWindow, 0.2));
    EXPECT_FALSE(overlay_.is_showing());
}

TEST_F(AdsOverlayTest, RewardedVideoPaysWhenItRunsToTheEnd) {
    show(true);
    overlay_.update(1.0);
    EXPECT_TRUE(overlay_.is_showing());
    sdk_.dispatch(0.2 + AdsOverlay::kRewardedSeconds);
    // No press is needed: update() takes the video down once its full length has passed, while the
    // update at 1.0 left it up.
    overlay_.update(0.2 + AdsOverlay::kRewardedSeconds);
    EXPECT_FALSE(overlay_.is_showing());
    sdk_.dispatch(6);
    EXPECT_TRUE(has(sdk_, "rewarded reward video reward 1"));
    EXPECT_TRUE(has(sdk_, "rewarded closed video"));
}

TEST_F(AdsOverlayTest, RewardedVideoClosedEarlyPaysNothing) {
    show(true);
    sdk_.dispatch(2);
    EXPECT_TRUE(overlay_.press(close(), kWindow, 2));
    EXPECT_FALSE(overlay_.is_showing());
    sdk_.dispatch(2.5);
    EXPECT_TRUE(has(sdk_, "rewarded closed video"));
    // The closed line alone is not enough to tell the two endings apart; the missing reward line
    // is.
    EXPECT_FALSE(has(sdk_, "rewarded reward video reward 1"));
}

TEST_F(AdsOverlayTest, BannerStripTakesItsOwnPressesOnly) {
    auto banner = sdk_.create_banner("strip", ads::AdSize::banner(), ads::AdPosition::bottom);
    banner->load(ads::default_request());
    EXPECT_TRUE(overlay_.banner_rects(kWindow).empty()) << "not drawn before it loaded";
    sdk_.dispatch(0);
    sdk_.dispatch(0.1);
    auto rects = overlay_.banner_rects(kWindow);
    ASSERT_EQ(rects.size(), 1u);
    // 320 x 50 density-independent pixels, two pixels each at 720 pixels of height.
    EXPECT_FLOAT_EQ(rects[0].w, 640);
    EXPECT_FLOAT_EQ(rects[0].y + rects[0].h, 720);
    // The strip is 50 x 2 = 100 pixels high and ends at 720, so it starts at row 620. Row 700 lies
    // on it; row 300 does not, and that press is left to the game.
    EXPECT_TRUE(overlay_.press({640, 700}, kWindow, 1));
    EXPECT_FALSE(overlay_.press({640, 300}, kWindow, 1));
}

}  // namespace
}  // namespace rt::test

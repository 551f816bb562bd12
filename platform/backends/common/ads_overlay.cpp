/*
 * Turns the simulated SDK's state into rectangles on the window, and presses back into closing an
 * ad. It keeps no ad state of its own: queries read the SDK afresh, and drawing and press handling
 * share the same rectangles and the same closing test, so they agree for equal window and time. A
 * video is closed by the per-frame update when its countdown ends, while an interstitial waits for
 * a press on its button.
 */
#include "platform/backends/common/ads_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/common/pixel_painter.h"

namespace rt {

namespace {

using Sdk = ads::SimulatedAdsSdk;

// Density-independent pixels: a landscape phone is about 360 of them tall.
float dp(Vec2 window) {
    // The shorter side sets the scale, so 1280x720 and 720x1280 both give 2 pixels per unit.
    return std::min(window.x, window.y) / 360.f;
}

}  // namespace

AdsOverlay::AdsOverlay(Sdk& sdk) : sdk_(sdk) {
    // The payout threshold and the countdown share one constant; if they differed, the progress
    // bar and the reward would disagree.
    sdk_.set_reward_after(kRewardedSeconds);
}

bool AdsOverlay::is_showing() const {
    return sdk_.showing().kind != Sdk::Showing::none;
}

double AdsOverlay::countdown() const {
    return sdk_.showing().kind == Sdk::Showing::rewarded ? kRewardedSeconds : kInterstitialSeconds;
}

double AdsOverlay::seconds_left(double now) const {
    if (!is_showing()) return 0;
    // An interstitial shown at 10 has 1.8 left at 11.2; at 14 the difference is -1 and is clamped
    // to 0.
    return std::max(0.0, sdk_.showing().since + countdown() - now);
}

void AdsOverlay::update(double now) {
    // The kind is tested because seconds_left is also 0 when nothing shows, and because a finished
    // interstitial must stay up.
    if (sdk_.showing().kind == Sdk::Showing::rewarded && seconds_left(now) <= 0)
        sdk_.close_showing();
}

PixelRect AdsOverlay::close_button(Vec2 window) const {
    float side = 36 * dp(window);
    return {window.x - side * 1.25f, side * 0.25f, side, side};
}

std::vector<PixelRect> AdsOverlay::banner_rects(Vec2 window) const {
    std::vector<PixelRect> out;
    float unit = dp(window);
    for (const auto& b : sdk_.banners()) {
        if (!b.loaded || !b.visible || b.destroyed) continue;
        // Width and height fall back separately, to 320 and 50 units, when not positive.
        float w = static_cast<float>(b.size.width > 0 ? b.size.width : 320) * unit;
        float h = static_cast<float>(b.size.height > 0 ? b.size.height : 50) * unit;
        // Top is the default placement; the tests below move the other two. Custom coordinates are
        // units from the top left, so x = 10 at scale 2 lands on pixel 20.
        PixelRect r{(window.x - w) / 2, 0, w, h};
        if (b.position == ads::AdPosition::bottom) r.y = window.y - h;
        if (b.position == ads::AdPosition::custom)
            r = {static_cast<float>(b.x) * unit, static_cast<float>(b.y) * unit, w, h};
        out.push_back(r);
    }
    return out;
}

bool AdsOverlay::can_close(double now) const {
    // An interstitial closes only after its countdown; a video may be left at any time.
    return is_showing() &&
           (sdk_.showing().kind == Sdk::Showing::rewarded || seconds_left(now) <= 0);
}

bool AdsOverlay::press(Vec2 pixel, Vec2 window, double now) {
    if (is_showing()) {
        if (close_button(window).contains(pixel) && can_close(now)) sdk_.close_showing();
        // The press is consumed even when nothing closes, so it reaches neither the banners nor
        // the game underneath.
        return true;
    }
    for (const auto& r : banner_rects(window))
        if (r.contains(pixel)) return true;
    return false;
}

void AdsOverlay::draw(PixelPainter& painter, Vec2 window, double now) const {
    float unit = dp(window);
    for (const auto& r : banner_rects(window)) {
        painter.fill_rect(r.x, r.y, r.w, r.h, {0.96f, 0.96f, 0.9f, 1});
        painter.fill_rect(r.x, r.y, 4 * unit, r.h, {0.95f, 0.6f, 0.1f, 1});
        painter.draw_string("Test banner ad", {r.x + r.w / 2, r.y + r.h / 2}, 16 * unit,
                            {0.2f, 0.2f, 0.25f, 1});
    }
    if (!is_showing()) return;
    Sdk::Showing showing = sdk_.showing();
    bool rewarded = showing.kind == Sdk::Showing::rewarded;
    painter.fill_rect(0, 0, window.x, window.y, {0.07f, 0.08f, 0.12f, 1});
    Vec2 mid{window.x / 2, window.y / 2};
    painter.draw_string(rewarded ? "Rewarded video" : "Advertisement", {mid.x, mid.y - 30 * unit},
                        40 * unit, {1, 1, 1, 1});
    painter.draw_string("simulated ad  " + showing.unit_id, {mid.x, mid.y + 12 * unit}, 14 * unit,
                        {0.6f, 0.65f, 0.75f, 1});
    double left = seconds_left(now);
    // Rounding up shows 3 for 2.1 seconds left, and 0 only once the time is out.
    std::string count = std::to_string(static_cast<int>(std::ceil(left)));
    if (rewarded) {
        // The video's progress, and the reward it pays at the end.
        float w = window.x * 0.5f, x = (window.x - w) / 2, y = mid.y + 40 * unit;
        // With 2 of 5 seconds left the bar is 0.6 full.
        float done = static_cast<float>(1 - left / kRewardedSeconds);
        painter.fill_rect(x, y, w, 6 * unit, {0.25f, 0.27f, 0.33f, 1});
        painter.fill_rect(x, y, w * done, 6 * unit, {0.3f, 0.8f, 0.45f, 1});
        painter.draw_string("Reward in " + count + " s", {mid.x, y + 24 * unit}, 16 * unit,
                            {0.85f, 0.9f, 0.85f, 1});
    }
    PixelRect close = close_button(window);
    Vec2 centre{close.x + close.w / 2, close.y + close.h / 2};
    if (can_close(now)) {
        painter.fill_rect(close.x, close.y, close.w, close.h, {0.9f, 0.9f, 0.92f, 1});
        painter.draw_string("X", centre, close.h * 0.6f, {0.1f, 0.1f, 0.12f, 1});
    } else {
        painter.fill_rect(close.x, close.y, close.w, close.h, {0.25f, 0.27f, 0.33f, 1});
        painter.draw_string(count, centre, close.h * 0.55f, {0.9f, 0.9f, 0.92f, 1});
    }
}

}  // namespace rt

#pragma once
// What the simulated ads SDK shows over the game (window or page): a full-screen interstitial with
// a countdown and then a close button; a rewarded video with a countdown that pays its reward when
// it runs out (closing early forfeits it); banners as strips at their positions.

#include <vector>

#include "platform/math.h"

namespace rt {

namespace ads {
class SimulatedAdsSdk;
}

class PixelPainter;

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class AdsOverlay {
public:
    // Seconds before an interstitial can be closed, and the length of a rewarded video.
    static constexpr double kInterstitialSeconds = 3;
    static constexpr double kRewardedSeconds = 5;

    // Also tells the SDK that a rewarded video pays only when watched to the end.
    explicit AdsOverlay(ads::SimulatedAdsSdk& sdk);

    bool is_showing() const;
    // A full-screen ad shows and its close button takes a press now.
    bool can_close(double now) const;
    // Seconds left on the full-screen ad's countdown (0 once it ran out or when none shows).
    double seconds_left(double now) const;
    // Each frame after the SDK's dispatch, with the same clock: a finished video closes.
    void update(double now);
    // A press: true when an ad took it (a full-screen ad takes every press, a banner its own).
    bool press(Vec2 pixel, Vec2 window, double now);
    void draw(PixelPainter& painter, Vec2 window, double now) const;

    PixelRect close_button(Vec2 window) const;
    std::vector<PixelRect> banner_rects(Vec2 window) const;

private:
    double countdown() const;

    ads::SimulatedAdsSdk& sdk_;
};

}  // namespace rt

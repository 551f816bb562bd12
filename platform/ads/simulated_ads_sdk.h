#pragma once
// An ads SDK for desktop and headless runs. No threads: everything happens inside dispatch(now),
// so runs are deterministic.
//
// Timing. A load started at time t (the `now` of the latest dispatch, or of the first dispatch if
// none ran yet) completes at the first later dispatch with now >= t + load delay; a load started
// inside a dispatch never completes in that same dispatch. A second load while one is pending is
// ignored. Fill and network are checked when the load completes; network off wins over no fill.
// show() of a loaded ad delivers `opening` at the next dispatch, and the ad counts as showing
// from then until closed. show() is ignored when the ad is not loaded, and also while another ad
// is opening or showing (history "<kind> show <unit> busy"). destroy() drops the ad's pending
// load and queued events (an `opening` not yet delivered too) without delivering them; as on a
// phone, an ad already on screen stays there until the player closes it, and its `closed` comes
// then. Deleting the ad object clears the screen, and events queued for it are dropped.
//
// History, one entry per thing that happened, <unit> being the ad unit id:
//   initialize <app id>
//   interstitial load|show|destroy <unit>        at the call (ignored calls are not recorded)
//   interstitial loaded|opening|closed <unit>    when delivered
//   interstitial failed <unit> <reason>          reason "no fill" or "network unreachable"
//   rewarded load|show <unit>                    the same for the shared rewarded video,
//   rewarded loaded|opening|closed <unit>        whose unit comes with each load
//   rewarded failed <unit> <reason>
//   rewarded reward <unit> <type> <amount>       just before its closed
//   banner load <unit> top|bottom|custom <x> <y>
//   banner hide|show|destroy <unit>              at the call
//   banner loaded <unit>
//   banner failed <unit> <reason>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"

namespace rt::ads {

namespace detail {
struct SimCore;
}

struct BannerState {
    std::string unit_id;
    AdPosition position = AdPosition::bottom;
    int x = 0;
    int y = 0;
    AdSize size;
    bool loaded = false;
    // Banners start visible; a front end draws one when loaded, visible and not destroyed.
    bool visible = true;
    bool destroyed = false;
};

class SimulatedAdsSdk : public AdsSdk {
public:
    struct Showing {
        enum Kind { none, interstitial, rewarded } kind = none;
        double since = 0;
        std::string unit_id;
    };

    SimulatedAdsSdk();
    ~SimulatedAdsSdk() override;

    void initialize(const std::string& app_id) override;
    std::unique_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
    RewardedVideoAd& rewarded_video() override;
    std::unique_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                              AdPosition position) override;
    std::unique_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size, int x,
                                              int y) override;
    using AdsSdk::dispatch;
    void dispatch(double now, const EventBoundary& boundary) override;

    // Loads succeed while true (the default), else fail with "no fill".
    void set_fill(bool fill);
    void set_load_delay(double seconds);
    // While off, loads fail with "network unreachable".
    void set_network(bool on);
    // Shown ads close themselves after this many seconds; negative (the default) means never.
    void set_auto_close(double seconds);
    // A rewarded video closed after playing at least this long pays its reward first.
    void set_reward_after(double seconds);
    double reward_after() const;
    void set_reward(Reward reward);

    // The full-screen ad on screen, for a front end to draw.
    Showing showing() const;
    // The user closed the full-screen ad: queues `rewarded` (if earned) and `closed`.
    void close_showing();
    // Banners whose objects still exist, in creation order.
    std::vector<BannerState> banners() const;

    const std::string& app_id() const;
    int initialize_count() const;

    const std::vector<std::string>& history() const;
    void clear_history();

private:
    std::shared_ptr<detail::SimCore> core_;
    // Declared after core_ so it goes first and can still reach the core.
    std::unique_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace rt::ads

#pragma once
// The ads SDK as the game's ad service sees it, shaped like the real mobile ads SDKs so a phone
// build can bind one. Events reach handlers only from inside AdsSdk::dispatch(), which the
// runtime calls on the main thread at the start of every frame, each event inside its own error
// boundary.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt::ads {

struct AdRequest {
    std::vector<std::string> keywords;
    bool test_device = false;
};

// A request with default settings.
AdRequest default_request();

struct AdSize {
    int width = 0;
    int height = 0;

    // The standard 320 x 50 banner.
    static AdSize banner();

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { top, bottom, custom };

struct Reward {
    std::string type;
    double amount = 0;
};

// Handlers run in the order added. A handler may delete the object that owns the event, and
// handlers added while emitting wait for the next emit.
template <class... A>
class AdEvent {
public:
    void add(std::function<void(A...)> handler) { handlers_.push_back(std::move(handler)); }

    void emit(A... a) const {
        // Work on a copy: a handler may destroy *this or add handlers.
        const auto handlers = handlers_;
        for (const auto& handler : handlers) handler(a...);
    }

    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(A...)>> handlers_;
};

class InterstitialAd {
public:
    InterstitialAd() = default;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    virtual ~InterstitialAd() = default;

    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    // Ignored unless loaded.
    virtual void show() = 0;
    // Releases the ad; the object stays usable and may be loaded again.
    virtual void destroy() = 0;
    virtual const std::string& unit_id() const = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failed_to_load;
    AdEvent<> opening;
    AdEvent<> closed;
};

// The SDK's one shared instance; the unit id comes with each load.
class RewardedVideoAd {
public:
    RewardedVideoAd() = default;
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;
    virtual ~RewardedVideoAd() = default;

    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    virtual bool is_loaded() const = 0;
    // Ignored unless loaded.
    virtual void show() = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failed_to_load;
    AdEvent<> opening;
    AdEvent<> closed;
    AdEvent<Reward> rewarded;
};

class BannerView {
public:
    BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    virtual ~BannerView() = default;

    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    virtual const std::string& unit_id() const = 0;
    virtual AdPosition position() const = 0;
    // Only meaningful for AdPosition::custom, in the SDK's position units.
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual AdSize size() const = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failed_to_load;
};

class AdsSdk {
public:
    AdsSdk() = default;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;
    virtual ~AdsSdk() = default;

    virtual void initialize(const std::string& app_id) = 0;
    virtual std::unique_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) = 0;
    virtual RewardedVideoAd& rewarded_video() = 0;
    virtual std::unique_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                                      AdPosition position) = 0;
    virtual std::unique_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                                      int x, int y) = 0;

    // Runs the delivery of one event ("interstitial opening unit-1"); the runtime's catches and
    // logs what the handlers throw, so one failing handler loses no later event.
    using EventBoundary =
        std::function<void(const std::string& event, const std::function<void()>& deliver)>;

    // Called at the start of every frame on the main thread with the real time in seconds.
    virtual void dispatch(double now, const EventBoundary& boundary) = 0;
    // Without a boundary: a handler's exception ends the dispatch, and the events not yet
    // delivered wait for the next one.
    void dispatch(double now) { dispatch(now, {}); }
};

}  // namespace rt::ads

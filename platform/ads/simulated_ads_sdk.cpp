/*
 * Simulates an ads SDK in memory, driven by the time passed to dispatch(). The ad objects are thin
 * wrappers: each owns an AdState and forwards to a SimCore shared with the SDK, which holds the
 * settings, loads in flight, queued events and the ad on screen. Loading and showing only change
 * state and queue work. A dispatch then closes an ad whose time is up, completes loads that are
 * due and delivers the queue to the handlers. Loads and events carry their ad's generation, so
 * those from before a destroy() are dropped.
 */
#include "platform/ads/simulated_ads_sdk.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <iterator>
#include <optional>
#include <utility>

namespace rt::ads {
namespace detail {

enum class AdKind { interstitial, rewarded, banner };

// label() uses these values as indexes into its table of names, so the two must keep the same
// order.
enum class EventKind { loaded, failed, opening, rewarded, closed };

const char* kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::interstitial:
            return "interstitial";
        case AdKind::rewarded:
            return "rewarded";
        case AdKind::banner:
            return "banner";
    }
    // Not reached by a named kind; it covers a value outside the enum.
    return "ad";
}

// %g leaves out trailing zeros: 1 becomes "1" and 2.5 becomes "2.5".
std::string format_amount(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", amount);
    return text;
}

// Points into the owning ad object; cleared when that object is deleted.
struct AdEvents {
    // Null marks an event that this kind of ad does not have: a banner has only the first two, and
    // an interstitial has no rewarded.
    AdEvent<>* loaded = nullptr;
    AdEvent<std::string>* failed_to_load = nullptr;
    AdEvent<>* opening = nullptr;
    AdEvent<>* closed = nullptr;
    AdEvent<Reward>* rewarded = nullptr;
};

// One per ad object, owned by it. The core only holds weak references, so nothing queued can
// outlive the object or reach it after deletion.
struct AdState {
    AdKind kind = AdKind::interstitial;
    std::string unit_id;
    AdEvents events;
    // Turned off by forget(), since a lock held elsewhere can keep the state a little longer than
    // its ad object.
    bool alive = true;
    // Bumped by destroy() so loads and events from before it are dropped.
    std::uint64_t generation = 0;
    // Stays true until the loaded or failed event is delivered, not just queued, and load() is
    // ignored for that time.
    bool loading = false;
    bool loaded = false;

    AdPosition position = AdPosition::bottom;
    int x = 0;
    int y = 0;
    AdSize size;
    // Changed by a banner's hide() and show() alone, whatever its load state.
    bool visible = true;
    // Used for banners only; the next load that is accepted clears it.
    bool destroyed = false;
};

struct QueuedEvent {
    std::weak_ptr<AdState> ad;
    std::uint64_t generation = 0;
    EventKind kind = EventKind::loaded;
    // A copy from the time of queueing, since the unit id of a rewarded ad changes with its loads.
    std::string unit_id;
    std::string reason;
    Reward reward;
};

struct LoadInFlight {
    std::weak_ptr<AdState> ad;
    std::uint64_t generation = 0;
    std::string unit_id;
    // Unknown until the first dispatch tells the time.
    std::optional<double> started_at;
    // Copied when the load starts, so a later set_load_delay() does not change it.
    double delay = 0;
    // Loads only complete in a dispatch that began after they started.
    std::uint64_t dispatch_seq = 0;
};

// With kind none nothing is on screen and the other fields hold their defaults.
struct ActiveShow {
    SimulatedAdsSdk::Showing::Kind kind = SimulatedAdsSdk::Showing::none;
    double since = 0;
    std::string unit_id;
    std::weak_ptr<AdState> ad;
};

// Shared by the SDK and every ad it made, so an ad that outlives the SDK stays safe to use.
struct SimCore {
    std::string app_id;
    int initialize_count = 0;

    // Both are read when a load completes, not when it starts. With the network off the failure is
    // "network unreachable", whatever fill says.
    bool fill = true;
    bool network = true;
    double load_delay = 0;
    // Seconds on screen before a dispatch closes the ad; a negative value leaves that to
    // close_showing().
    double auto_close = -1;
    double reward_after = 0;
    Reward reward{"reward", 1};

    // False until the first dispatch; before it, now is not a time that loads may count from.
    bool has_time = false;
    double now = 0;
    std::uint64_t dispatch_seq = 0;
    bool dispatching = false;

    std::vector<LoadInFlight> loads;
    std::deque<QueuedEvent> queue;
    std::vector<std::weak_ptr<AdState>> banners;
    ActiveShow showing;
    // Set from an accepted show() to the delivery of its opening event, so that no second ad can
    // start in between.
    std::weak_ptr<AdState> opening;

    std::vector<std::string> history;

    void record(const AdState& ad, const char* what, const std::string& rest = {}) {
        std::string entry = std::string(kind_name(ad.kind)) + " " + what + " " + ad.unit_id;
        if (!rest.empty()) entry += " " + rest;
        history.push_back(std::move(entry));
    }

    // Takes the unit id from the caller, for steps whose unit can differ from the one the ad holds
    // at that moment.
    void record(AdKind kind, const char* what, const std::string& unit_id,
                const std::string& rest = {}) {
        std::string entry = std::string(kind_name(kind)) + " " + what + " " + unit_id;
        if (!rest.empty()) entry += " " + rest;
        history.push_back(std::move(entry));
    }

    // The event takes the ad's generation of this moment; a destroy() before delivery makes it
    // stale.
    void push(const std::shared_ptr<AdState>& ad, EventKind kind, std::string unit_id,
              std::string reason = {}, Reward paid = {}) {
        queue.push_back(QueuedEvent{ad, ad->generation, kind, std::move(unit_id), std::move(reason),
                                    std::move(paid)});
    }

    void load(const std::shared_ptr<AdState>& ad, const std::string& unit_id) {
        // The running load goes on and this call leaves no trace, even if it names another unit.
        if (ad->loading) return;
        ad->loading = true;
        ad->destroyed = false;
        std::string rest;
        if (ad->kind == AdKind::banner) {
            switch (ad->position) {
                case AdPosition::top:
                    rest = "top";
                    break;
                case AdPosition::bottom:
                    rest = "bottom";
                    break;
                case AdPosition::custom:
                    rest = "custom " + std::to_string(ad->x) + " " + std::to_string(ad->y);
                    break;
            }
        }
        record(ad->kind, "load", unit_id, rest);
        std::optional<double> started_at;
        // Without a clock the start stays empty, and complete_loads() sets it.
        if (has_time) started_at = now;
        loads.push_back(
            LoadInFlight{ad, ad->generation, unit_id, started_at, load_delay, dispatch_seq});
    }

    bool busy() const {
        return showing.kind != SimulatedAdsSdk::Showing::none || !opening.expired();
    }

    void show(const std::shared_ptr<AdState>& ad) {
        // Neither an event nor a history line comes of showing an ad that is not loaded.
        if (!ad->loaded) return;
        if (busy()) {
            // The ad keeps its loaded state, so it can be shown once the screen is free. The
            // history gets a line such as "interstitial show unit-1 busy".
            record(*ad, "show", "busy");
            return;
        }
        // A load is good for one show; the next needs a new load().
        ad->loaded = false;
        opening = ad;
        record(*ad, "show");
        push(ad, EventKind::opening, ad->unit_id);
    }

    // Ends any part the ad plays in what is on screen, without events.
    void release(const AdState& ad) {
        // lock() still succeeds here because forget() runs in the body of the ad's destructor,
        // before the object lets go of its state.
        if (showing.kind != SimulatedAdsSdk::Showing::none && showing.ad.lock().get() == &ad)
            showing = {};
        if (opening.lock().get() == &ad) opening.reset();
    }

    void destroy(const std::shared_ptr<AdState>& ad) {
        record(*ad, "destroy");
        ++ad->generation;
        // The dropped load will deliver no event to clear this flag, and load() would go on
        // refusing while it is set.
        ad->loading = false;
        ad->loaded = false;
        if (ad->kind == AdKind::banner) ad->destroyed = true;
        // What is on screen stays until the player closes it; an opening not yet delivered goes.
        if (opening.lock() == ad) opening.reset();
    }

    void forget(AdState& ad) {
        ad.alive = false;
        // These point to members of the ad object, which are about to be destroyed.
        ad.events = {};
        release(ad);
    }

    void close_showing() {
        if (showing.kind == SimulatedAdsSdk::Showing::none) return;
        const ActiveShow shown = std::move(showing);
        // Moving leaves the old kind and time in place, so the screen must be emptied explicitly.
        showing = {};
        const auto ad = shown.ad.lock();
        // Without its ad there is nobody to tell, so no event is queued.
        if (!ad) return;
        // The reward is queued ahead of closed, so handlers get it first. With reward_after 5 and
        // an opening at 10, closing at 14 pays nothing and closing at 15 pays. Between frames, now
        // is the time of the last dispatch.
        if (ad->kind == AdKind::rewarded && now - shown.since >= reward_after)
            push(ad, EventKind::rewarded, shown.unit_id, {}, reward);
        // Takes the current generation, so an ad destroyed while on screen still reports that it
        // closed.
        push(ad, EventKind::closed, shown.unit_id);
    }

    void complete_loads() {
        std::vector<LoadInFlight> waiting;
        for (auto& load : loads) {
            const auto ad = load.ad.lock();
            // Loads of deleted or destroyed ads leave the list here without an event.
            if (!ad || !ad->alive || ad->generation != load.generation) continue;
            if (!load.started_at) load.started_at = now;
            // With a delay of 2, a load called before any dispatch gets its start from the first
            // one, say 10, and completes once now reaches 12. With a delay of 0 it completes in
            // that first dispatch, since its number 0 is below 1.
            if (load.dispatch_seq >= dispatch_seq || now < *load.started_at + load.delay) {
                waiting.push_back(std::move(load));
                continue;
            }
            if (!network)
                push(ad, EventKind::failed, load.unit_id, "network unreachable");
            else if (!fill)
                push(ad, EventKind::failed, load.unit_id, "no fill");
            else
                push(ad, EventKind::loaded, load.unit_id);
        }
        loads = std::move(waiting);
    }

    void deliver(const QueuedEvent& event) {
        if (event.kind == EventKind::opening) opening.reset();
        const auto ad = event.ad.lock();
        if (!ad || !ad->alive || ad->generation != event.generation) return;
        // A handler may delete the ad object; the locked state stays valid, the events do not.
        const AdEvents events = ad->events;
        // In each case the state and the history are updated before the handlers run, so a handler
        // of loaded may call show() at once.
        switch (event.kind) {
            case EventKind::loaded:
                ad->loading = false;
                ad->loaded = true;
                // A rewarded ad takes on the requested unit id only here; a failed load leaves the
                // previous one.
                ad->unit_id = event.unit_id;
                record(*ad, "loaded");
                if (events.loaded) events.loaded->emit();
                break;
            case EventKind::failed:
                ad->loading = false;
                ad->loaded = false;
                record(ad->kind, "failed", event.unit_id, event.reason);
                if (events.failed_to_load) events.failed_to_load->emit(event.reason);
                break;
            case EventKind::opening:
                // Banners do not queue an opening, so what is not rewarded is an interstitial.
                showing.kind = ad->kind == AdKind::rewarded
                                   ? SimulatedAdsSdk::Showing::rewarded
                                   : SimulatedAdsSdk::Showing::interstitial;
                // Time on screen counts from this dispatch, not from the call of show().
                showing.since = now;
                showing.unit_id = event.unit_id;
                showing.ad = ad;
                record(*ad, "opening");
                if (events.opening) events.opening->emit();
                break;
            case EventKind::rewarded:
                record(ad->kind, "reward", event.unit_id,
                       event.reward.type + " " + format_amount(event.reward.amount));
                if (events.rewarded) events.rewarded->emit(event.reward);
                break;
            case EventKind::closed:
                record(ad->kind, "closed", event.unit_id);
                if (events.closed) events.closed->emit();
                break;
        }
    }

    // "interstitial opening unit", for the error line of a handler that fails.
    static std::string label(const QueuedEvent& event) {
        // The ad may be deleted while its event waits; the label then begins with "ad".
        const auto ad = event.ad.lock();
        // In the order of EventKind; "reward" is also the word used in the history.
        static const char* const names[] = {"loaded", "failed", "opening", "reward", "closed"};
        return std::string(ad ? kind_name(ad->kind) : "ad") + " " +
               names[static_cast<int>(event.kind)] + " " + event.unit_id;
    }

    void dispatch(double time, const AdsSdk::EventBoundary& boundary) {
        // Handlers calling dispatch again would see half a frame; ignore it.
        if (dispatching) return;
        dispatching = true;
        // Clears the flag on every way out, including a handler's exception, which would otherwise
        // block later dispatches.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{dispatching};

        now = time;
        has_time = true;
        // Raised before complete_loads(), so loads called since the last dispatch have a lower
        // number and may complete now.
        ++dispatch_seq;

        // Closing comes before the loads, so closed is queued ahead of a loaded event from this
        // same dispatch. With auto_close 3 and an opening at 10, the first dispatch at 13 or later
        // closes it.
        if (showing.kind != SimulatedAdsSdk::Showing::none && auto_close >= 0 &&
            now >= showing.since + auto_close)
            close_showing();
        complete_loads();

        // Events queued by handlers wait for the next dispatch.
        std::deque<QueuedEvent> batch;
        batch.swap(queue);
        while (!batch.empty()) {
            // Taken off the batch before delivery, so an event whose handler throws is not
            // delivered a second time.
            const QueuedEvent event = std::move(batch.front());
            batch.pop_front();
            if (boundary) {
                boundary(label(event), [&] { deliver(event); });
                continue;
            }
            try {
                deliver(event);
            } catch (...) {
                // Keep the undelivered events, ahead of the newer ones, for the next dispatch.
                batch.insert(batch.end(), std::make_move_iterator(queue.begin()),
                             std::make_move_iterator(queue.end()));
                queue = std::move(batch);
                throw;
            }
        }
    }
};

}  // namespace detail

namespace {

using detail::AdKind;
using detail::AdState;
using detail::SimCore;

std::shared_ptr<AdState> make_state(AdKind kind, const std::string& unit_id) {
    auto state = std::make_shared<AdState>();
    state->kind = kind;
    state->unit_id = unit_id;
    return state;
}

class SimInterstitial final : public InterstitialAd {
public:
    SimInterstitial(std::shared_ptr<SimCore> core, const std::string& unit_id)
        : core_(std::move(core)), state_(make_state(AdKind::interstitial, unit_id)) {
        // The state points at this object's members, so the object must stay where it is; the base
        // class deletes copying, which rules out moving too.
        state_->events = {&loaded, &failed_to_load, &opening, &closed, nullptr};
    }
    ~SimInterstitial() override { core_->forget(*state_); }

    void load(const AdRequest&) override { core_->load(state_, state_->unit_id); }
    bool is_loaded() const override { return state_->loaded; }
    void show() override { core_->show(state_); }
    void destroy() override { core_->destroy(state_); }
    const std::string& unit_id() const override { return state_->unit_id; }

private:
    std::shared_ptr<SimCore> core_;
    std::shared_ptr<AdState> state_;
};

class SimRewardedVideo final : public RewardedVideoAd {
public:
    // The unit id is empty until a load has succeeded.
    explicit SimRewardedVideo(std::shared_ptr<SimCore> core)
        : core_(std::move(core)), state_(make_state(AdKind::rewarded, "")) {
        state_->events = {&loaded, &failed_to_load, &opening, &closed, &rewarded};
    }
    ~SimRewardedVideo() override { core_->forget(*state_); }

    void load(const AdRequest&, const std::string& unit_id) override {
        core_->load(state_, unit_id);
    }
    bool is_loaded() const override { return state_->loaded; }
    void show() override { core_->show(state_); }

private:
    std::shared_ptr<SimCore> core_;
    std::shared_ptr<AdState> state_;
};

class SimBanner final : public BannerView {
public:
    SimBanner(std::shared_ptr<SimCore> core, const std::string& unit_id, AdSize size,
              AdPosition position, int x, int y)
        : core_(std::move(core)), state_(make_state(AdKind::banner, unit_id)) {
        state_->events = {&loaded, &failed_to_load, nullptr, nullptr, nullptr};
        state_->size = size;
        state_->position = position;
        state_->x = x;
        state_->y = y;
        // Removes entries of deleted banners, so the list does not grow with each banner made.
        std::erase_if(core_->banners, [](const auto& banner) { return banner.expired(); });
        core_->banners.push_back(state_);
    }
    ~SimBanner() override { core_->forget(*state_); }

    void load(const AdRequest&) override { core_->load(state_, state_->unit_id); }
    void hide() override {
        state_->visible = false;
        core_->record(*state_, "hide");
    }
    // Does not go through SimCore::show(): a banner needs no load to be marked visible and never
    // makes the screen busy.
    void show() override {
        state_->visible = true;
        core_->record(*state_, "show");
    }
    void destroy() override { core_->destroy(state_); }

    const std::string& unit_id() const override { return state_->unit_id; }
    AdPosition position() const override { return state_->position; }
    int x() const override { return state_->x; }
    int y() const override { return state_->y; }
    AdSize size() const override { return state_->size; }

private:
    std::shared_ptr<SimCore> core_;
    std::shared_ptr<AdState> state_;
};

}  // namespace

// The rewarded ad copies core_, so core_ has to be declared before rewarded_ in the class.
SimulatedAdsSdk::SimulatedAdsSdk()
    : core_(std::make_shared<detail::SimCore>()),
      rewarded_(std::make_unique<SimRewardedVideo>(core_)) {}

SimulatedAdsSdk::~SimulatedAdsSdk() = default;

// May be called again: the last app id stays and the count rises. Loading and showing do not ask
// for it first.
void SimulatedAdsSdk::initialize(const std::string& app_id) {
    core_->app_id = app_id;
    ++core_->initialize_count;
    core_->history.push_back("initialize " + app_id);
}

std::unique_ptr<InterstitialAd> SimulatedAdsSdk::create_interstitial(const std::string& unit_id) {
    return std::make_unique<SimInterstitial>(core_, unit_id);
}

// The same object on each call; the SDK owns it, so the reference is valid only as long as the
// SDK.
RewardedVideoAd& SimulatedAdsSdk::rewarded_video() {
    return *rewarded_;
}

std::unique_ptr<BannerView> SimulatedAdsSdk::create_banner(const std::string& unit_id, AdSize size,
                                                           AdPosition position) {
    return std::make_unique<SimBanner>(core_, unit_id, size, position, 0, 0);
}

std::unique_ptr<BannerView> SimulatedAdsSdk::create_banner(const std::string& unit_id, AdSize size,
                                                           int x, int y) {
    return std::make_unique<SimBanner>(core_, unit_id, size, AdPosition::custom, x, y);
}

void SimulatedAdsSdk::dispatch(double now, const EventBoundary& boundary) {
    core_->dispatch(now, boundary);
}

void SimulatedAdsSdk::set_fill(bool fill) {
    core_->fill = fill;
}
void SimulatedAdsSdk::set_load_delay(double seconds) {
    core_->load_delay = seconds;
}
void SimulatedAdsSdk::set_network(bool on) {
    core_->network = on;
}
void SimulatedAdsSdk::set_auto_close(double seconds) {
    core_->auto_close = seconds;
}
void SimulatedAdsSdk::set_reward_after(double seconds) {
    core_->reward_after = seconds;
}
double SimulatedAdsSdk::reward_after() const {
    return core_->reward_after;
}
// Read, like reward_after, when a show closes, so a change also applies to an ad already on
// screen.
void SimulatedAdsSdk::set_reward(Reward reward) {
    core_->reward = std::move(reward);
}

// Still none after show() until a dispatch delivers the opening.
SimulatedAdsSdk::Showing SimulatedAdsSdk::showing() const {
    const auto& shown = core_->showing;
    return Showing{shown.kind, shown.since, shown.unit_id};
}

// Only queues the events; handlers hear of them in the next dispatch.
void SimulatedAdsSdk::close_showing() {
    core_->close_showing();
}

// Banners that are hidden, not loaded or destroyed are listed with their flags; only those whose
// object is deleted are left out.
std::vector<BannerState> SimulatedAdsSdk::banners() const {
    std::vector<BannerState> result;
    for (const auto& weak : core_->banners) {
        const auto banner = weak.lock();
        if (!banner || !banner->alive) continue;
        result.push_back(BannerState{banner->unit_id, banner->position, banner->x, banner->y,
                                     banner->size, banner->loaded, banner->visible,
                                     banner->destroyed});
    }
    return result;
}

const std::string& SimulatedAdsSdk::app_id() const {
    return core_->app_id;
}
int SimulatedAdsSdk::initialize_count() const {
    return core_->initialize_count;
}

// Refers to the live list, which later calls extend and clear_history() empties; copy it to
// compare before and after.
const std::vector<std::string>& SimulatedAdsSdk::history() const {
    return core_->history;
}
void SimulatedAdsSdk::clear_history() {
    core_->history.clear();
}

}  // namespace rt::ads

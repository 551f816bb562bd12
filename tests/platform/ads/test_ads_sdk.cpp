/*
 * Checks the simulated ads SDK, on its own and inside a World. Calls such as load(), show() and
 * close_showing() only queue work; dispatch(time) moves the clock and delivers the resulting
 * events, so a test calls dispatch after each step and then compares the recorded events. The
 * SDK's history holds both the accepted calls and the delivered events as text. One screen is
 * shared by the full-screen ads, and showing() tells who has it. The lifetime tests delete ads, or
 * the SDK itself, while work is still queued.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "tests/platform/world_fixture.h"

namespace rt::ads {
namespace {

using Strings = std::vector<std::string>;

// Records every event of an interstitial as "loaded", "failed <reason>", "opening", "closed".
Strings& watch(InterstitialAd& ad, Strings& seen) {
    // The handlers keep a reference to seen, so the list must live as long as events can still
    // arrive.
    ad.loaded.add([&seen] { seen.push_back("loaded"); });
    ad.failed_to_load.add([&seen](std::string reason) { seen.push_back("failed " + reason); });
    ad.opening.add([&seen] { seen.push_back("opening"); });
    ad.closed.add([&seen] { seen.push_back("closed"); });
    return seen;
}

Strings& watch(RewardedVideoAd& ad, Strings& seen) {
    ad.loaded.add([&seen] { seen.push_back("loaded"); });
    ad.failed_to_load.add([&seen](std::string reason) { seen.push_back("failed " + reason); });
    ad.opening.add([&seen] { seen.push_back("opening"); });
    ad.closed.add([&seen] { seen.push_back("closed"); });
    // The amount is cut to a whole number, so a reward of 5 coins reads "rewarded coins 5".
    ad.rewarded.add([&seen](Reward reward) {
        seen.push_back("rewarded " + reward.type + " " + std::to_string(int(reward.amount)));
    });
    return seen;
}

// Counts entries equal to the whole text; a longer entry that only contains it does not count.
long count(const Strings& list, const std::string& entry) {
    return std::count(list.begin(), list.end(), entry);
}

// An SDK with one interstitial, "unit", whose events land in `seen`.
struct WatchedInterstitial {
    // Runs after the members are built. Their order matters: ad is created from sdk, so sdk must
    // come first, and on destruction the ad goes before its SDK.
    WatchedInterstitial() { watch(*ad, seen); }
    SimulatedAdsSdk sdk;
    std::unique_ptr<InterstitialAd> ad = sdk.create_interstitial("unit");
    Strings seen;
};

// An SDK whose rewarded video's events land in `seen`.
struct WatchedVideo {
    // The video belongs to the SDK and is only referred to here, unlike an interstitial, which the
    // caller owns.
    WatchedVideo() { watch(video, seen); }
    SimulatedAdsSdk sdk;
    RewardedVideoAd& video = sdk.rewarded_video();
    Strings seen;
};

// A suite whose tests start from one watched ad; a table makes a fresh one for each case.
template <class Watched>
class WatchedTest : public ::testing::Test, protected Watched {};

using AdsLoading = WatchedTest<WatchedInterstitial>;
using AdsInterstitial = WatchedTest<WatchedInterstitial>;
using AdsRewarded = WatchedTest<WatchedVideo>;

TEST(AdsBasics, DefaultsAndBannerSize) {
    const AdRequest request = default_request();
    EXPECT_TRUE(request.keywords.empty());
    EXPECT_FALSE(request.test_device);
    EXPECT_EQ(AdSize::banner(), (AdSize{320, 50}));
}

TEST(AdsBasics, HandlersRunInTheOrderAdded) {
    AdEvent<int> event;
    Strings order;
    event.add([&](int v) { order.push_back("a" + std::to_string(v)); });
    event.add([&](int v) {
        order.push_back("b" + std::to_string(v));
        // Added while emitting: waits for the next emit.
        event.add([&](int w) { order.push_back("c" + std::to_string(w)); });
    });
    event.emit(1);
    EXPECT_EQ(order, (Strings{"a1", "b1"}));
    EXPECT_EQ(event.size(), 3u);
    order.clear();
    // The handler added during the first emit runs now. The second handler adds yet another one
    // during this emit, and that one again has to wait, so "c2" appears once.
    event.emit(2);
    EXPECT_EQ(order, (Strings{"a2", "b2", "c2"}));
}

TEST(AdsBasics, InitializeIsRememberedAndCounted) {
    SimulatedAdsSdk sdk;
    EXPECT_EQ(sdk.initialize_count(), 0);
    sdk.initialize("app-1");
    sdk.initialize("app-2");
    // The second call replaces the app id, yet both calls are counted and stay in the history.
    EXPECT_EQ(sdk.app_id(), "app-2");
    EXPECT_EQ(sdk.initialize_count(), 2);
    EXPECT_EQ(sdk.history(), (Strings{"initialize app-1", "initialize app-2"}));
}

// One row: the two switches of the SDK, then the event the ad reports and the matching history
// line.
struct LoadCase {
    bool fill;
    bool network;
    std::string event;
    std::string history;
};

// The network is judged before the fill: with both off, the reason is the unreachable network and
// not the missing fill.
TEST_F(AdsLoading, ResultFollowsFillAndNetwork) {
    const std::vector<LoadCase> cases = {
        {true, true, "loaded", "interstitial loaded unit"},
        {false, true, "failed no fill", "interstitial failed unit no fill"},
        {true, false, "failed network unreachable", "interstitial failed unit network unreachable"},
        {false, false, "failed network unreachable",
         "interstitial failed unit network unreachable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history);
        // A fresh SDK and ad for each row, so that events and history of earlier rows do not mix
        // in.
        WatchedInterstitial w;
        w.sdk.set_fill(c.fill);
        w.sdk.set_network(c.network);
        w.ad->load(default_request());
        w.sdk.dispatch(1.0);
        EXPECT_EQ(w.seen, Strings{c.event});
        EXPECT_EQ(w.ad->is_loaded(), c.event == "loaded");
        EXPECT_EQ(w.sdk.history(), (Strings{"interstitial load unit", c.history}));
    }
}

TEST_F(AdsLoading, EventsArriveOnlyInsideDispatch) {
    ad->load(default_request());
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ad->is_loaded());
    sdk.dispatch(1.0);
    EXPECT_EQ(seen, Strings{"loaded"});

    // Showing is queued as well: opening arrives with the next dispatch and not inside show().
    ad->show();
    EXPECT_EQ(seen, Strings{"loaded"});
    sdk.dispatch(2.0);
    EXPECT_EQ(seen, (Strings{"loaded", "opening"}));

    // The same holds for closing, whose event waits for the dispatch at 3.0.
    sdk.close_showing();
    EXPECT_EQ(seen, (Strings{"loaded", "opening"}));
    sdk.dispatch(3.0);
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "closed"}));
}

TEST_F(AdsLoading, DelayedLoadCompletesAtFirstDispatchAtOrAfterStartPlusDelay) {
    // completes_at is an index into dispatches. Index 0 is the dispatch made before the load, so
    // the loop starts at 1. In the first row the load is due at 10.0 + 2.0 = 12.0: 11.9 is too
    // early and 12.0, index 2, completes it. In the last row the clock stands still at 10.0 until
    // index 3 jumps past the due time.
    struct Case {
        std::vector<double> dispatches;
        int completes_at;
    };
    // Each load starts right after a dispatch at 10.0 with a delay of 2 seconds.
    const std::vector<Case> cases = {
        {{10.0, 11.9, 12.0, 13.0}, 2},
        {{10.0, 11.0, 12.5}, 2},
        {{10.0, 10.0, 10.0, 20.0}, 3},
    };
    for (const auto& c : cases) {
        WatchedInterstitial w;
        w.sdk.set_load_delay(2.0);
        w.sdk.dispatch(10.0);
        w.ad->load(default_request());
        for (std::size_t i = 1; i < c.dispatches.size(); ++i) {
            w.sdk.dispatch(c.dispatches[i]);
            SCOPED_TRACE(c.dispatches[i]);
            // Once the load has completed the size stays 1, so later dispatches must not report it
            // again.
            EXPECT_EQ(w.seen.size(), int(i) >= c.completes_at ? 1u : 0u);
        }
    }
}

TEST_F(AdsLoading, ZeroDelayCompletesAtNextDispatchEvenAtTheSameTime) {
    sdk.dispatch(5.0);
    ad->load(default_request());
    // The clock has not moved since the load was requested; with a zero delay, the next dispatch
    // is enough.
    sdk.dispatch(5.0);
    EXPECT_TRUE(ad->is_loaded());
}

TEST_F(AdsLoading, LoadBeforeAnyDispatchCountsFromTheFirstDispatch) {
    sdk.set_load_delay(1.0);
    ad->load(default_request());
    // There was no clock when the load was requested, so this first dispatch sets its start to
    // 100.0 and the load is due at 101.0. Counted from zero it would already be complete here.
    sdk.dispatch(100.0);
    EXPECT_FALSE(ad->is_loaded());
    sdk.dispatch(101.0);
    EXPECT_TRUE(ad->is_loaded());
}

TEST_F(AdsLoading, SecondLoadWhilePendingIsIgnored) {
    ad->load(default_request());
    ad->load(default_request());
    sdk.dispatch(1.0);
    sdk.dispatch(2.0);
    EXPECT_EQ(seen, Strings{"loaded"});
    // The ignored call leaves no history line either, so one entry stands for the one accepted
    // load.
    EXPECT_EQ(count(sdk.history(), "interstitial load unit"), 1);
}

TEST_F(AdsLoading, RetryFromFailedHandlerCompletesOnTheNextDispatch) {
    sdk.set_fill(false);
    int failures = 0;
    int loads = 0;
    // Loading again from inside the failure handler must be accepted, so the finished load may no
    // longer count as pending when its handlers run.
    ad->failed_to_load.add([&](const std::string&) {
        ++failures;
        ad->load(default_request());
    });
    ad->loaded.add([&] { ++loads; });
    ad->load(default_request());

    for (int frame = 1; frame <= 4; ++frame) {
        // Same time every frame: a zero delay must still not complete inside the same dispatch.
        sdk.dispatch(7.0);
        EXPECT_EQ(failures, frame);
    }
    // The fifth load was requested while the fill was still off and succeeds now: the outcome is
    // decided when a load completes, not when it is requested.
    sdk.set_fill(true);
    sdk.dispatch(7.0);
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ad->is_loaded());
    // One load from the test and four from the failure handler.
    EXPECT_EQ(count(sdk.history(), "interstitial load unit"), 5);
}

TEST_F(AdsInterstitial, ShowOfLoadedAdOpensAtNextDispatchAndShowsUntilClosed) {
    ad->load(default_request());
    sdk.dispatch(1.0);
    ad->show();
    // show() uses up the loaded ad at once, although the screen stays empty until the next
    // dispatch.
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);

    sdk.dispatch(2.0);
    EXPECT_EQ(seen, (Strings{"loaded", "opening"}));
    const auto showing = sdk.showing();
    EXPECT_EQ(showing.kind, SimulatedAdsSdk::Showing::interstitial);
    // The time of the dispatch that opened the ad, not of the call to show().
    EXPECT_EQ(showing.since, 2.0);
    EXPECT_EQ(showing.unit_id, "unit");
    sdk.dispatch(3.0);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::interstitial);

    // The screen is free as soon as this returns; only the closed event waits for the dispatch.
    sdk.close_showing();
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
    sdk.dispatch(4.0);
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "closed"}));
    EXPECT_EQ(sdk.history(), (Strings{"interstitial load unit", "interstitial loaded unit",
                                      "interstitial show unit", "interstitial opening unit",
                                      "interstitial closed unit"}));
}

TEST_F(AdsInterstitial, ShowOfAdNotLoadedDoesNothing) {
    ad->show();
    ad->load(default_request());
    // The load is still pending here. A show that comes too early is not remembered, so the ad
    // does not open by itself once it has loaded, and the history has no line for it.
    ad->show();
    sdk.dispatch(1.0);
    sdk.dispatch(2.0);
    EXPECT_EQ(seen, Strings{"loaded"});
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
    EXPECT_EQ(sdk.history(), (Strings{"interstitial load unit", "interstitial loaded unit"}));
}

TEST_F(AdsInterstitial, ShowWhileAnotherAdIsOnScreenIsIgnored) {
    auto first = sdk.create_interstitial("first");
    auto second = sdk.create_interstitial("second");
    first->load(default_request());
    second->load(default_request());
    sdk.dispatch(1.0);
    first->show();
    // The first ad has not opened yet, but its queued show already holds the screen. The second ad
    // is refused and stays loaded, so it can be shown later.
    second->show();
    sdk.dispatch(2.0);
    EXPECT_EQ(sdk.showing().unit_id, "first");
    EXPECT_TRUE(second->is_loaded());
    EXPECT_EQ(count(sdk.history(), "interstitial show second busy"), 1);
}

TEST_F(AdsInterstitial, DestroyThenLoadAgainWorks) {
    ad->load(default_request());
    sdk.dispatch(1.0);
    // Drops the loaded ad but keeps the object and its handlers, which is why the second load is
    // reported to the same list.
    ad->destroy();
    EXPECT_FALSE(ad->is_loaded());

    ad->load(default_request());
    sdk.dispatch(2.0);
    EXPECT_EQ(seen, (Strings{"loaded", "loaded"}));
    ad->show();
    sdk.dispatch(3.0);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::interstitial);
    EXPECT_EQ(count(sdk.history(), "interstitial destroy unit"), 1);
}

TEST_F(AdsInterstitial, DestroyDropsPendingLoadAndQueuedEvents) {
    ad->load(default_request());
    ad->destroy();
    sdk.dispatch(1.0);
    EXPECT_TRUE(seen.empty());

    // A load straight after destroy starts fresh and is not swallowed by the dropped one.
    ad->load(default_request());
    ad->destroy();
    ad->load(default_request());
    sdk.dispatch(2.0);
    EXPECT_EQ(seen, Strings{"loaded"});

    // Destroyed between show and dispatch: the queued opening is dropped and the ad does not reach
    // the screen.
    ad->show();
    ad->destroy();
    sdk.dispatch(3.0);
    EXPECT_EQ(seen, Strings{"loaded"});
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
}

TEST_F(AdsInterstitial, DestroyWhileShowingLeavesTheScreenUntilThePlayerCloses) {
    ad->load(default_request());
    sdk.dispatch(1.0);
    ad->show();
    sdk.dispatch(2.0);
    ad->destroy();
    sdk.dispatch(3.0);
    // As on a phone, the player still sees it: another show waits for the screen.
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::interstitial);
    EXPECT_FALSE(ad->is_loaded());
    auto other = sdk.create_interstitial("other");
    other->load(default_request());
    sdk.dispatch(4.0);
    other->show();
    EXPECT_EQ(count(sdk.history(), "interstitial show other busy"), 1);
    sdk.close_showing();
    sdk.dispatch(5.0);
    // Destroying the ad object did not cut its handlers off: closed still arrives once the screen
    // has been closed.
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "closed"}));
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
}

TEST(AdsLifetime, DeletedAdWithPendingEventsIsSafe) {
    SimulatedAdsSdk sdk;
    auto showing = sdk.create_interstitial("show");
    showing->load(default_request());
    sdk.dispatch(1.0);
    showing->show();
    auto pending_load = sdk.create_interstitial("load");
    pending_load->load(default_request());

    // One ad goes with its load pending, the other with its opening queued. The dispatches below
    // must skip both, and the counts of zero show that nothing is written to the history for them.
    pending_load.reset();
    showing.reset();
    sdk.dispatch(2.0);
    sdk.dispatch(3.0);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
    EXPECT_EQ(count(sdk.history(), "interstitial loaded load"), 0);
    EXPECT_EQ(count(sdk.history(), "interstitial opening show"), 0);

    // The screen is free again for another ad.
    auto next = sdk.create_interstitial("next");
    next->load(default_request());
    sdk.dispatch(4.0);
    next->show();
    sdk.dispatch(5.0);
    EXPECT_EQ(sdk.showing().unit_id, "next");
}

TEST(AdsLifetime, DeletedWhileShowingClearsTheScreenAndDropsClosed) {
    SimulatedAdsSdk sdk;
    auto ad = sdk.create_interstitial("unit");
    ad->load(default_request());
    sdk.dispatch(1.0);
    ad->show();
    sdk.dispatch(2.0);
    sdk.close_showing();
    // The closed event is queued at this point and goes with the ad. Its history line is written
    // on delivery, so that is missing as well.
    ad.reset();
    sdk.dispatch(3.0);
    EXPECT_EQ(count(sdk.history(), "interstitial closed unit"), 0);
}

TEST(AdsLifetime, HandlerMayDeleteItsOwnAd) {
    SimulatedAdsSdk sdk;
    auto ad = sdk.create_interstitial("unit");
    auto other = sdk.create_interstitial("other");
    int other_loaded = 0;
    // Destroys the very event whose handlers are being run, so emitting must not touch the ad
    // again after this handler returns.
    ad->loaded.add([&] { ad.reset(); });
    // Would touch freed memory if the loop kept going on the deleted ad's handlers.
    ad->loaded.add([] {});
    other->loaded.add([&] { ++other_loaded; });
    ad->load(default_request());
    other->load(default_request());
    sdk.dispatch(1.0);
    EXPECT_EQ(ad, nullptr);
    // The other ad's event belongs to the same dispatch and must still arrive after the deletion.
    EXPECT_EQ(other_loaded, 1);
}

TEST(AdsLifetime, AdsMayOutliveTheSdk) {
    auto sdk = std::make_unique<SimulatedAdsSdk>();
    auto ad = sdk->create_interstitial("unit");
    auto banner = sdk->create_banner("strip", AdSize::banner(), AdPosition::top);
    ad->load(default_request());
    banner->load(default_request());
    // From here on the ads have no SDK behind them; each call below must do nothing instead of
    // reaching for the destroyed object.
    sdk.reset();
    ad->load(default_request());
    ad->show();
    ad->destroy();
    banner->hide();
    EXPECT_FALSE(ad->is_loaded());
}

TEST(AdsLifetime, ThrowingHandlerKeepsTheRestForTheNextDispatch) {
    SimulatedAdsSdk sdk;
    auto first = sdk.create_interstitial("first");
    auto second = sdk.create_interstitial("second");
    bool thrown = false;
    // Throws only the first time, so that the second dispatch can run to its end.
    first->loaded.add([&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("handler failed");
        }
    });
    first->load(default_request());
    second->load(default_request());
    EXPECT_THROW(sdk.dispatch(1.0), std::runtime_error);
    // An ad's state changes before its handlers run, so the first counts as loaded although its
    // handler threw. The exception left dispatch before the second ad's event, which stays queued
    // for the next call.
    EXPECT_TRUE(first->is_loaded());
    EXPECT_FALSE(second->is_loaded());
    sdk.dispatch(2.0);
    EXPECT_TRUE(second->is_loaded());
}

TEST(AdsLifetime, EachEventInItsOwnBoundaryLosesNoLaterOne) {
    SimulatedAdsSdk sdk;
    auto first = sdk.create_interstitial("first");
    auto second = sdk.create_interstitial("second");
    first->loaded.add([] { throw std::runtime_error("handler failed"); });
    first->load(default_request());
    second->load(default_request());
    Strings delivered, failed;
    // This form of dispatch hands over each event's name and a function that delivers it. Since
    // the exception is caught around deliver(), it does not reach the dispatch loop, and the
    // second event arrives in the same call.
    sdk.dispatch(1.0, [&](const std::string& event, const std::function<void()>& deliver) {
        delivered.push_back(event);
        try {
            deliver();
        } catch (const std::exception& e) {
            failed.push_back(event + ": " + e.what());
        }
    });
    EXPECT_EQ(delivered, (Strings{"interstitial loaded first", "interstitial loaded second"}));
    EXPECT_EQ(failed, Strings{"interstitial loaded first: handler failed"});
    EXPECT_TRUE(first->is_loaded());
    EXPECT_TRUE(second->is_loaded());
}

// The world delivers the SDK's events at the start of each frame, each in its own boundary.
class AdsInWorld : public rt::test::WorldTest {
protected:
    SimulatedAdsSdk sdk;
};

TEST_F(AdsInWorld, AFailingHandlerIsOneLineAndTheNextEventsStillArrive) {
    WorldConfig config;
    // The world only gets a pointer; the SDK stays a member of the fixture, and the test goes on
    // using it directly.
    config.ads = &sdk;
    World& w = make_world(config);
    auto first = sdk.create_interstitial("first");
    auto second = sdk.create_interstitial("second");
    first->loaded.add([] { throw std::runtime_error("handler failed"); });
    first->load(default_request());
    second->load(default_request());
    w.frame(0.02);
    // A second frame shows that the failed event is not delivered again: there is still a single
    // error line, made of "ads: ", the event and the exception's text.
    w.frame(0.02);
    EXPECT_EQ(errors(), Strings{"ads: interstitial loaded first: handler failed"});
    EXPECT_TRUE(second->is_loaded());
}

TEST_F(AdsRewarded, RewardThenClosed) {
    sdk.set_reward({"coins", 5});
    video.load(default_request(), "video");
    sdk.dispatch(1.0);
    EXPECT_TRUE(video.is_loaded());
    video.show();
    EXPECT_FALSE(video.is_loaded());
    sdk.dispatch(2.0);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::rewarded);
    EXPECT_EQ(sdk.showing().unit_id, "video");
    // No minimum playing time is set in this test, so closing right after the opening still earns
    // the reward.
    sdk.close_showing();
    sdk.dispatch(3.0);
    // The reward comes before closed, both out of the same dispatch.
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "rewarded coins 5", "closed"}));
    EXPECT_EQ(sdk.history(), (Strings{"rewarded load video", "rewarded loaded video",
                                      "rewarded show video", "rewarded opening video",
                                      "rewarded reward video coins 5", "rewarded closed video"}));
}

TEST_F(AdsRewarded, RewardOnlyAfterPlayingLongEnough) {
    struct Case {
        double close_at;
        bool rewarded;
    };
    // The video opens at 10.0 and has to play for 5.0, so the limit is 15.0: closing at 14.9 earns
    // nothing, closing at exactly 15.0 does.
    const std::vector<Case> cases = {{11.0, false}, {14.9, false}, {15.0, true}, {30.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close_at);
        WatchedVideo w;
        w.sdk.set_reward_after(5.0);
        EXPECT_EQ(w.sdk.reward_after(), 5.0);
        w.video.load(default_request(), "video");
        w.sdk.dispatch(9.0);
        w.video.show();
        w.sdk.dispatch(10.0);
        // Only dispatch moves the clock, so this call sets the time at which close_showing() takes
        // effect.
        w.sdk.dispatch(c.close_at);
        w.sdk.close_showing();
        // Delivers the events of the closing; the extra 0.1 comes after it and does not count as
        // playing time.
        w.sdk.dispatch(c.close_at + 0.1);
        EXPECT_EQ(count(w.seen, "rewarded reward 1"), c.rewarded ? 1 : 0);
        // Closed arrives with or without a reward, and comes last in both cases.
        EXPECT_EQ(w.seen.back(), "closed");
    }
}

TEST_F(AdsRewarded, AutoCloseEndsShownAds) {
    sdk.set_auto_close(3.0);
    video.load(default_request(), "video");
    sdk.dispatch(1.0);
    video.show();
    sdk.dispatch(2.0);
    sdk.dispatch(4.9);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::rewarded);
    // Opened at 2.0 and closed 3.0 later, at 5.0. The automatic close and its events happen within
    // this one dispatch, whereas close_showing() needs another one to deliver them.
    sdk.dispatch(5.0);
    EXPECT_EQ(sdk.showing().kind, SimulatedAdsSdk::Showing::none);
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "rewarded reward 1", "closed"}));
}

TEST_F(AdsRewarded, UnitIdComesWithEachLoad) {
    sdk.set_fill(false);
    video.load(default_request(), "a");
    sdk.dispatch(1.0);
    sdk.set_fill(true);
    // The same video object now loads another unit. The id comes from the latest load, so
    // showing() reports "b", while the failure before it is logged under "a".
    video.load(default_request(), "b");
    sdk.dispatch(2.0);
    video.show();
    sdk.dispatch(3.0);
    EXPECT_EQ(sdk.showing().unit_id, "b");
    EXPECT_EQ(count(sdk.history(), "rewarded failed a no fill"), 1);
}

TEST(AdsBanner, HidingTheSecondLeavesTheFirstVisible) {
    SimulatedAdsSdk sdk;
    auto top = sdk.create_banner("top-unit", AdSize::banner(), AdPosition::top);
    // This overload takes a point instead of a named place, and the position then reads as custom.
    auto custom = sdk.create_banner("custom-unit", AdSize{300, 250}, 10, 20);
    EXPECT_EQ(custom->position(), AdPosition::custom);
    EXPECT_EQ(custom->x(), 10);
    EXPECT_EQ(custom->y(), 20);
    EXPECT_EQ(custom->size(), (AdSize{300, 250}));
    EXPECT_EQ(top->unit_id(), "top-unit");

    Strings seen;
    top->loaded.add([&] { seen.push_back("top loaded"); });
    custom->loaded.add([&] { seen.push_back("custom loaded"); });
    top->load(default_request());
    custom->load(default_request());
    sdk.dispatch(1.0);
    EXPECT_EQ(seen, (Strings{"top loaded", "custom loaded"}));

    // Hiding takes effect and is logged without a dispatch. The banner stays loaded, so only its
    // visible flag changes.
    custom->hide();
    const auto banners = sdk.banners();
    ASSERT_EQ(banners.size(), 2u);
    // The list is in the order of creation.
    EXPECT_EQ(banners[0].unit_id, "top-unit");
    EXPECT_EQ(banners[0].position, AdPosition::top);
    EXPECT_TRUE(banners[0].loaded);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_EQ(banners[1].unit_id, "custom-unit");
    EXPECT_EQ(banners[1].x, 10);
    EXPECT_EQ(banners[1].y, 20);
    EXPECT_TRUE(banners[1].loaded);
    EXPECT_FALSE(banners[1].visible);
    // Only a banner at a custom position has its coordinates in the load line.
    EXPECT_EQ(sdk.history(),
              (Strings{"banner load top-unit top", "banner load custom-unit custom 10 20",
                       "banner loaded top-unit", "banner loaded custom-unit",
                       "banner hide custom-unit"}));
}

TEST(AdsBanner, DestroyAndDeletion) {
    SimulatedAdsSdk sdk;
    auto first = sdk.create_banner("first", AdSize::banner(), AdPosition::bottom);
    auto second = sdk.create_banner("second", AdSize::banner(), AdPosition::top);
    first->load(default_request());
    sdk.dispatch(1.0);
    // A destroyed banner stays in the list, marked as destroyed and no longer loaded, for as long
    // as its object exists.
    first->destroy();
    auto banners = sdk.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_TRUE(banners[0].destroyed);
    EXPECT_FALSE(banners[0].loaded);

    // Loading again brings the destroyed banner back into use and clears the mark.
    first->load(default_request());
    sdk.dispatch(2.0);
    // Deleting the object, unlike destroy(), takes the banner off the list.
    second.reset();
    // The list is a copy of the state at the time of the call, so it has to be fetched again.
    banners = sdk.banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(banners[0].destroyed);
    EXPECT_TRUE(banners[0].loaded);
}

TEST(AdsBanner, FailedLoadIsReported) {
    SimulatedAdsSdk sdk;
    sdk.set_network(false);
    auto banner = sdk.create_banner("strip", AdSize::banner(), AdPosition::bottom);
    std::string reason;
    banner->failed_to_load.add([&](std::string r) { reason = r; });
    banner->load(default_request());
    sdk.dispatch(1.0);
    EXPECT_EQ(reason, "network unreachable");
    // The failed banner is still listed, just not as loaded.
    EXPECT_FALSE(sdk.banners()[0].loaded);
}

}  // namespace
}  // namespace rt::ads

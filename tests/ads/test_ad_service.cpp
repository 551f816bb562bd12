/*
 * Runs the ad service, the offline notice and the loading indicators together in one small scene.
 * The fixture loads that scene over a simulated ads SDK, which records every request and banner. A
 * test calls the service or switches nodes, steps frames so that loads and timers can advance, and
 * then reads the SDK's record, the log or the nodes' own flags. The last test replaces the world
 * with one that has no SDK.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "ads/admobdemo.h"
#include "audio/Volume.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/components/text.h"

namespace {

using Strings = std::vector<std::string>;

// The sound manager with its cover, the ad service and the music, over a simulated ads SDK.
constexpr const char* kScene = R"({"nodes": [
    {"name": "SoundManager", "id": "sm", "components": [
        {"type": "AudioSource"},
        {"type": "Volume", "sound": "#sm:AudioSource", "loading": "#loading",
         "NetworkError": "#network", "load_back": "#back", "Image": "#after"}],
     "children": [
        {"name": "Loading", "id": "loading", "active": false, "children": [
            {"name": "Back", "id": "back", "active": false, "components": [{"type": "Button"}]},
            {"name": "Label", "id": "label", "components": [
                {"type": "Text"}, {"type": "LoadingText"}]}]},
        {"name": "Network", "id": "network", "active": false,
         "components": [{"type": "NetworkErrorWindow"}],
         "children": [{"name": "A", "id": "a"}, {"name": "B", "id": "b"}]},
        {"name": "After", "id": "after", "active": false}]},
    {"name": "Ads", "id": "ads", "components": [
        {"type": "admobdemo", "bannerID": "strip", "interstitialID": "inter"}]},
    {"name": "Music", "id": "music", "components": [{"type": "AudioSource"}]}]})";

class AdWorld : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        rt::WorldConfig c;
        c.resources_dir = data_ / "Resources";
        c.registry = &registry_;
        c.ads = &sdk;
        make_world(std::move(c));
        load(kScene);
    }
    game::admobdemo& ads() { return *game::admobdemo::instance(*world_); }
    long history_count(const std::string& entry) const {
        return std::count(sdk.history().begin(), sdk.history().end(), entry);
    }
    // Counts whole-line matches only; repeats folded into a closing line are left to times().
    int lines(const std::string& text) const {
        const auto all = world_->log().lines();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](auto& l) { return l.text == text; }));
    }
    // The line as often as it was written and counted: a fixed step's repeats are counted in
    // the line that closes their run.
    int times(const std::string& text) const {
        // Closes a run still open, so that its repeats are in the log before it is read. Ten
        // writes in a row can then stand as one plain line and a closing line with 9 repeats,
        // which add up to 10.
        world_->log().end_runs();
        int n = 0;
        for (const auto& l : world_->log().lines())
            if (l.text == text)
                ++n;
            else if (l.text.starts_with(text + " (repeated"))
                n += l.repeats;
        return n;
    }

    // Outlives the world, whose ad service holds its ads.
    rt::ads::SimulatedAdsSdk sdk;
};

TEST_F(AdWorld, EveryBannerStaysAndOnlyTheLastIsHidden) {
    ads().ShowBannerTop();
    ads().ShowBannerMiddle();
    frames(1);
    // Hides the latest banner without destroying it: the SDK still lists two, and the first stays
    // visible.
    ads().RemoveBanner();
    const auto banners = sdk.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].position, rt::ads::AdPosition::top);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_EQ(banners[1].position, rt::ads::AdPosition::custom);
    EXPECT_EQ(banners[1].x, 230);
    EXPECT_EQ(banners[1].y, 215);
    EXPECT_FALSE(banners[1].visible);
    // Without game.json, the scene's unit ids serve.
    EXPECT_EQ(banners[0].unit_id, "strip");
    // The scene sets no nativeBannerID, so the value has to come from bannerID.
    EXPECT_EQ(ads().nativeBannerID, "strip");
}

TEST_F(AdWorld, AnInterstitialThatLoadsOnceNobodyWantsItIsKeptForTheNextRequest) {
    ads().ShowInterstitial();
    // Withdraws the request while the ad is still loading. The load is expected to finish within
    // the two frames, but without a show.
    ads().DisplayInterstitial = false;
    frames(2);
    EXPECT_EQ(history_count("interstitial loaded inter"), 1);
    EXPECT_EQ(history_count("interstitial show inter"), 0);
    // No frame is stepped after this call, so the show must come at once from the ad that was
    // kept. The load count staying at 1 proves that no second ad was fetched.
    ads().ShowInterstitial();
    EXPECT_EQ(sdk.history().back(), "interstitial show inter");
    EXPECT_EQ(history_count("interstitial load inter"), 1);
}

TEST_F(AdWorld, TheNoticeWritesOneLinePerFixedStepOnlyOfflineWithTheCoverUp) {
    struct Case {
        bool online;
        bool cover;
        double dt;  // two fixed steps a frame at 0.04
        int lines;
    };
    // Ten frames of 0.02 s make ten fixed steps and ten lines; at 0.04 s they make twenty. Being
    // online or having the cover down gives none, whatever the step.
    const std::vector<Case> cases = {{false, false, 0.02, 0},
                                     {true, true, 0.02, 0},
                                     {false, true, 0.02, 10},
                                     {false, true, 0.04, 20}};
    const std::string line = "当前没有网络！";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.online) + " " + std::to_string(c.cover) + " " +
                     std::to_string(c.dt));
        headless().network.online = c.online;
        node("loading").set_active(c.cover);
        // The log keeps the lines of earlier cases, so each case compares the count before and
        // after its own frames.
        int before = times(line);
        frames(10, c.dt);
        EXPECT_EQ(times(line) - before, c.lines);
        // The notice window follows the same condition as the log line, so it must also go or stay
        // away when no line is due.
        EXPECT_EQ(node("network").active_self(), c.lines > 0);
    }
}

TEST_F(AdWorld, IndicatorsStepInRealTimeWhileGameTimeStandsStill) {
    // Stops game time, so any step seen below can only come from real time.
    world_->time().time_scale = 0;
    node("loading").set_active(true);
    node("network").set_active(true);
    auto& label = node("label").component<rt::Text>();
    EXPECT_EQ(label.text(), "Loading");
    // 25 frames are worth one step: the label gains one dot and a lights up. The next 50 are worth
    // two more, which brings the label to three dots and leaves a dark again.
    frames(25);
    EXPECT_EQ(label.text(), "Loading.");
    EXPECT_TRUE(node("a").active_self());
    EXPECT_FALSE(node("b").active_self());
    frames(50);
    EXPECT_EQ(label.text(), "Loading...");
    EXPECT_FALSE(node("a").active_self());
    // Hidden, the indicators stop where they are.
    node("network").set_active(false);
    // The flags of a and b are their own, so they can be read while the parent is hidden.
    frames(50);
    EXPECT_FALSE(node("a").active_self());
    // Shown again, they start from none lit.
    node("network").set_active(true);
    // Checked before any frame runs: the reset belongs to the activation itself, not to the next
    // step.
    EXPECT_FALSE(node("a").active_self());
    frames(25);
    EXPECT_TRUE(node("a").active_self());
}

TEST_F(AdWorld, WithoutAnAdsSdkTheServiceSaysSoOnceAndAsksForNothing) {
    // c.ads is left unset, which is the only difference from the fixture's own world.
    rt::WorldConfig c;
    c.resources_dir = data_ / "Resources";
    c.registry = &registry_;
    make_world(std::move(c));
    load(kScene);
    EXPECT_EQ(lines("/Ads: admobdemo.initAdmob: no ads SDK; no ad will show"), 1);
    ads().ShowInterstitial();
    ads().ShowBannerTop();
    frames(2);
    // The start-up line is the one error; the two requests and the frames after them must add no
    // other.
    EXPECT_EQ(errors(), 1);
}

}  // namespace

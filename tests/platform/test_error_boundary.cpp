// The error boundary of per-frame and fixed-step calls, clip events and callback lists: a call
// that fails the same way frame after frame logs one line, until it succeeds once or fails
// another way; a behaviour's own line written every frame is written once and counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/components/animation_player.h"
#include "platform/error.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Shows its indicator while the watched node is active; fails while the scene lacks the node or
// names an indicator outside its list.
class Watcher : public Behaviour {
public:
    Ref<Node> watched;
    std::vector<Ref<Node>> indicators;
    int which = 0;
    bool in_fixed_step = false;
    void on_frame() override {
        if (!in_fixed_step) watch();
    }
    void on_fixed_step() override {
        if (in_fixed_step) watch();
    }

private:
    void watch() { at(indicators, which)->set_active(watched->active_self()); }
};

class ErrorBoundary : public WorldTest {
protected:
    Watcher* watcher(bool in_fixed_step) {
        WorldConfig config;
        config.fixed_step = 0.02;
        make_world(config);
        Node* root = add_root("Root");
        auto* w = add_child(*root, "Watch")->add_component<Watcher>();
        w->in_fixed_step = in_fixed_step;
        indicator = add_child(*root, "On");
        target = add_child(*root, "Target");
        w->indicators = {indicator};
        // Started and watching; then the node leaves the scene's reach.
        w->watched = target;
        world().frame(0);
        w->watched = nullptr;
        return w;
    }

    Node* indicator = nullptr;
    Node* target = nullptr;
};

TEST_F(ErrorBoundary, ACallThatKeepsFailingLogsOneLineUntilItSucceedsOrFailsAnotherWay) {
    for (bool fixed : {false, true}) {
        const std::string stage = fixed ? "on_fixed_step" : "on_frame";
        SCOPED_TRACE(stage);
        Watcher* w = watcher(fixed);
        const std::string missing = "/Root/Watch: Watcher." + stage +
                                    ": reference to an object that does not exist (never set, "
                                    "or destroyed)";
        // Ten seconds of frames.
        frames(500);
        std::vector<std::string> got = errors();
        EXPECT_EQ(got, std::vector<std::string>{missing});

        // One frame with the node: the run ends with its count, and the next failure is new.
        w->watched = target;
        frames(1);
        got = errors();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], missing + " (repeated 499 more times)");
        EXPECT_TRUE(indicator->active_self());
        w->watched = nullptr;
        frames(3);
        got = errors();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[2], missing);

        // Another message is logged at once: the old run ends with its count first.
        w->watched = target;
        w->which = 5;
        frames(2);
        got = errors();
        ASSERT_EQ(got.size(), 5u);
        EXPECT_EQ(got[3], missing + " (repeated 2 more times)");
        EXPECT_EQ(got[4], "/Root/Watch: Watcher." + stage + ": index 5 is outside a list of 1");
    }
}

// Writes the same debug line every frame, another while told to.
class Chatty : public Behaviour {
public:
    std::string line = "OK";
    void on_frame() override { log_info(line); }
};

TEST_F(ErrorBoundary, ABehavioursOwnLineEveryFrameIsWrittenOnceAndCountedAtQuit) {
    auto* c = add_root("Chat")->add_component<Chatty>();
    frames(100);
    c->line = "true";
    frames(1);
    c->line = "OK";
    frames(50);
    world().quit();
    std::vector<std::string> infos;
    for (auto& l : world().log().lines())
        if (l.level == LogLevel::info) infos.push_back(l.text);
    EXPECT_EQ(infos, (std::vector<std::string>{"OK", "OK (repeated 99 more times)", "true", "OK",
                                               "OK (repeated 49 more times)"}));

    // Outside the stages that come every frame (a click, a sequence step), each line is written.
    world().log().clear();
    c->log_info("OK");
    c->log_info("OK");
    EXPECT_EQ(world().log().lines().size(), 2u);
}

// Reads the entry it is told to; fails while its list lacks it.
class Reader : public Behaviour {
public:
    std::vector<int> values;
    int which = 0;
    void Read() { (void)at(values, which); }
};

// Runs its callback list every frame, as a watcher that tells others does.
class Relay : public Behaviour {
public:
    CallbackList done;
    void on_frame() override { run_callbacks(done, node()->path() + ": Relay.done"); }
};

TEST_F(ErrorBoundary, AListEntryThatKeepsFailingLogsOneLineUntilItSucceedsOrFailsAnotherWay) {
    struct Case {
        const char* what;
        // Frames of 1/16 s from one run of the entry to the next.
        int every;
        std::string where;
    };
    const Case cases[] = {
        {"a callback list run every frame", 1, "/Relay: Relay.done[0] Reader.Read: "},
        {"the event of a looping clip", 4,
         "/Lamp: AnimationPlayer \"blink\" event[0] Reader.Read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make_world();
        auto* reader = add_root("Reader")->add_component<Reader>();
        auto* relay = add_root("Relay")->add_component<Relay>();
        AnimationPlayer* player = add_root("Lamp")->add_component<AnimationPlayer>();
        if (c.every == 1) {
            relay->done.append(reader, &Reader::Read, "Reader.Read");
        } else {
            relay->node()->set_active(false);
            AnimationClip clip;
            clip.name = "blink";
            clip.length = 0.25f;
            clip.loop = true;
            clip.events.push_back({0.125f, {}});
            clip.events.back().call.append(reader, &Reader::Read, "Reader.Read");
            player->clips.push_back(std::move(clip));
            player->play("blink");
        }
        auto runs = [&](int n) { frames(n * c.every, 0.0625); };
        const std::string missing = c.where + "index 0 is outside a list of 0";

        // Ten seconds of a clip's loops, or of frames.
        runs(160 / c.every);
        EXPECT_EQ(errors(), std::vector<std::string>{missing});
        int calls = 160 / c.every;

        // One run that reads: the run ends with its count, and the next failure is new.
        reader->values = {7};
        runs(1);
        auto got = errors();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], missing + " (repeated " + std::to_string(calls - 1) + " more times)");
        reader->values.clear();
        runs(3);
        got = errors();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[2], missing);

        // Another message is logged at once, the old run's count first; quitting closes the run.
        reader->values = {7};
        reader->which = 5;
        runs(2);
        world().quit();
        got = errors();
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[3], missing + " (repeated 2 more times)");
        EXPECT_EQ(got[4], c.where + "index 5 is outside a list of 1");
        EXPECT_EQ(got[5], c.where + "index 5 is outside a list of 1 (repeated 1 more time)");
    }
}

TEST_F(ErrorBoundary, SourcesThatDoNotRepeatAreAllLogged) {
    // Two watchers failing the same way are two calls: a line each.
    Node* root = add_root("Root");
    add_child(*root, "W1")->add_component<Watcher>();
    add_child(*root, "W2")->add_component<Watcher>();
    frames(10);
    auto got = errors();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].find("/Root/W1"), std::string::npos);
    EXPECT_NE(got[1].find("/Root/W2"), std::string::npos);
}

}  // namespace
}  // namespace rt::test

// The puzzle tool: its one node, its success sequence and the marker tests; the cue order of
// buttonsechange. The locks themselves are played by the scripts beside this file.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "audio/Volume.h"
#include "game_fixture.h"
#include "platform/components/audio_source.h"
#include "platform/error.h"
#include "props_level.h"
#include "puzzles/puzzle_tool.h"
#include "puzzles/wait_clicks.h"

namespace {

using game::MyPassWordTool;
using game::NodeList;
using Kind = rt::AudioEvent::Kind;

// Gives each test a room of nodes, the sound manager and a buttonsechange. Nodes "on" and "off"
// differ in their own flag, while "lit" is active itself beneath an inactive parent, so a test can
// tell a node's own flag from its state in the tree.
class PuzzleTool : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // Makes cue00 to cue45, padding single digits to two, so that 5 becomes sounds/cue05.wav.
        for (int i = 0; i < 46; ++i)
            resource("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav");
        start();
        load(R"({"nodes": [)" + testing_game::sound_manager_json() + R"(,
          {"name": "Room", "id": "room", "children": [
            {"name": "On", "id": "on"}, {"name": "Off", "id": "off", "active": false},
            {"name": "Hidden", "active": false, "children": [{"name": "Lit", "id": "lit"}]},
            {"name": "Gone", "id": "gone"},
            {"name": "Chime", "id": "chime", "components": [{"type": "buttonsechange"}]}]}]})");
    }

    rt::Ref<rt::Node> ref(const std::string& id) { return &node(id); }
    // The tool nodes among the roots kept across scenes.
    long tool_nodes() const {
        const auto& roots = world_->persistent_roots();
        return std::count_if(roots.begin(), roots.end(),
                             [](auto& r) { return r->name() == "MyPassWordTool"; });
    }
    struct Heard {
        Kind kind;
        std::string clip;
        double time;
    };
    // What the cue source was told since the last call: plays, one-shots and stops.
    std::vector<Heard> heard() {
        std::vector<Heard> out;
        // Reading goes on from mark_ and leaves it at the end, so an event is returned at most
        // once, and one of another kind is passed over for good. Tests also call heard() and drop
        // the result, to skip what was played during their setup.
        const auto& events = audio().events();
        for (; mark_ < events.size(); ++mark_) {
            const auto& e = events[mark_];
            if (e.kind == Kind::one_shot || e.kind == Kind::play || e.kind == Kind::stop)
                out.push_back({e.kind, e.clip, e.time});
        }
        return out;
    }
    std::size_t mark_ = 0;
};

TEST_F(PuzzleTool, OneNodeNamedAfterItsClassKeptAcrossScenesAndANewOneAfterDestroy) {
    MyPassWordTool& first = MyPassWordTool::Instance(*world_);
    ASSERT_NE(first.node(), nullptr);
    EXPECT_EQ(first.node()->name(), "MyPassWordTool");
    EXPECT_EQ(first.node()->parent(), nullptr);
    EXPECT_TRUE(world_->is_kept_across_scenes(*first.node()));
    EXPECT_EQ(&MyPassWordTool::Instance(*world_), &first);

    load(R"({"nodes": [{"name": "Elsewhere"}]})", "other");
    EXPECT_EQ(&MyPassWordTool::Instance(*world_), &first);
    EXPECT_EQ(tool_nodes(), 1);

    // A Ref turns empty once its node is gone, so it can still be asked after the destroy, where a
    // plain pointer would dangle.
    rt::Ref<rt::Node> old = first.node();
    MyPassWordTool::Destroy(*world_);
    MyPassWordTool& second = MyPassWordTool::Instance(*world_);
    EXPECT_NE(&second, &first);
    // Instance has to give the new tool before this frame runs; only after it is the old node
    // expected gone and the count back to one.
    world_->frame(0.02);
    EXPECT_FALSE(old);
    EXPECT_EQ(tool_nodes(), 1);
    EXPECT_EQ(&MyPassWordTool::Instance(*world_), &second);
    EXPECT_EQ(errors(), 0);
}

// The node is destroyed directly here, not through MyPassWordTool::Destroy, and Instance must
// still pass over its tool at once, before a frame has run.
TEST_F(PuzzleTool, ANodeWaitingToBeDestroyedHoldsNoLiveTool) {
    MyPassWordTool& first = MyPassWordTool::Instance(*world_);
    first.node()->destroy();
    MyPassWordTool& second = MyPassWordTool::Instance(*world_);
    EXPECT_NE(&second, &first);
    world_->frame(0.02);
    EXPECT_EQ(tool_nodes(), 1);
}

TEST_F(PuzzleTool, AClassTheRegistryDoesNotKnowIsAnErrorThatLeavesTheLockFree) {
    rt::Registry bare;
    rt::WorldConfig config;
    config.registry = &bare;
    make_world(config);
    // Twice: a lock kept by the first failure would hang the second call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            MyPassWordTool::Instance(*world_);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "MyPassWordTool is not registered: its singleton has no name");
        }
        // The failed call must not leave a nameless node behind among the roots.
        EXPECT_TRUE(world_->roots().empty());
    }
    // Back in a world that knows the class, Instance must work: the earlier failures may not
    // stick.
    start();
    EXPECT_EQ(MyPassWordTool::Instance(*world_).node()->name(), "MyPassWordTool");
}

TEST_F(PuzzleTool, MarkerTestsReadEachNodesOwnFlagAndStopAtTheFirstThatDecides) {
    // "gone" is an empty reference: a test that reached it would throw.
    struct Case {
        std::vector<std::string> ids;
        std::optional<bool> all_on, all_off;  // none: not asked
    };
    // An empty list passes both tests, as no node speaks against either. With {"off", "gone"},
    // JugeTrue is decided by "off" and never reaches the empty reference; Jugefalse would go on to
    // it and throw, so it is not asked. {"on", "gone"} is the same the other way round.
    const Case cases[] = {
        {{}, true, true},
        {{"on"}, true, false},
        {{"off"}, false, true},
        {{"on", "off"}, false, false},
        // Active under an inactive parent.
        {{"lit"}, true, false},
        {{"off", "gone"}, false, std::nullopt},
        {{"on", "gone"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        NodeList list;
        for (auto& id : c.ids) list.push_back(id == "gone" ? rt::Ref<rt::Node>() : ref(id));
        if (c.all_on) {
            EXPECT_EQ(MyPassWordTool::JugeTrue(list), *c.all_on);
        }
        if (c.all_off) {
            EXPECT_EQ(MyPassWordTool::Jugefalse(list), *c.all_off);
        }
    }
    // Here "on" does not decide JugeTrue, so the test goes on to the empty reference and throws.
    EXPECT_THROW(MyPassWordTool::JugeTrue({ref("on"), {}}), rt::Error);
}

// Nodes of the first list are switched on and those of the second off, 0.2 seconds after the call;
// the last argument picks the cue, 5 giving cue05.
TEST_F(PuzzleTool, TheSequenceCutsTheCueSourceBeforeItsCueAndSkipsNodesGoneMeanwhile) {
    game::Volume::volume(*world_)->sound->set_clip(world_->resources().audio("sounds/cue00"));
    game::Volume::volume(*world_)->sound->play();
    heard();
    double start_time = world_->time().time;
    MyPassWordTool::Instance(*world_).MywaitSuccess({ref("off"), ref("gone")}, {ref("on")}, 5);
    // Destroyed after the call but before the switch, so the sequence already holds a reference
    // that is empty by the time it is used. errors() at the end shows that it was skipped quietly.
    node("gone").destroy();
    // Nine frames stop just short of the 0.2 seconds and the tenth reaches them, which pins the
    // switch to one frame.
    frames(9);
    EXPECT_FALSE(node("off").active_self());
    EXPECT_TRUE(heard().empty());
    frames(1);
    EXPECT_TRUE(node("off").active_self());
    EXPECT_FALSE(node("on").active_self());
    auto h = heard();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].kind, Kind::stop);
    EXPECT_EQ(h[1].kind, Kind::one_shot);
    EXPECT_EQ(h[1].clip, "sounds/cue05");
    EXPECT_NEAR(h[1].time - start_time, 0.2, 1e-6);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PuzzleTool, buttonsechangeCutsCue32HalfASecondLaterAndPlaysCue31) {
    heard();
    double start_time = world_->time().time;
    world_->guarded("test", [&] { node("chime").component<game::buttonsechange>().Onbt(); });
    // The 25 frames reach 0.5 seconds, where the stop and cue31 share one time; their order in the
    // list shows that the stop comes first and does not cut the new cue.
    frames(25);
    auto h = heard();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].clip, "sounds/cue32");
    EXPECT_NEAR(h[0].time - start_time, 0, 1e-6);
    EXPECT_EQ(h[1].kind, Kind::stop);
    EXPECT_NEAR(h[1].time - start_time, 0.5, 1e-6);
    EXPECT_EQ(h[2].clip, "sounds/cue31");
    EXPECT_NEAR(h[2].time - start_time, 0.5, 1e-6);
}

}  // namespace

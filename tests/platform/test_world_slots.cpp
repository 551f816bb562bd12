// What a game keeps per world (World::slot): made on first use, each world's own, gone with its
// world; and the static handlers that work on the world of their entry's target.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/headless_backends.h"
#include "platform/behaviour.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

struct Tally {
    int taps = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// A class whose only state is its world's, reached by a static handler as the game's music is.
class Counter : public Behaviour {
public:
    static void Bump(World& world) { ++world.slot<Tally>().taps; }
    static void describe(ClassInfo<Counter>& c) { c.handler("Bump", &Counter::Bump); }
};

constexpr const char* kScene = R"({"nodes": [
    {"name": "Key", "id": "key", "components": [
        {"type": "Counter"},
        {"type": "Button", "onClick": [{"target": "#key", "method": "Counter.Bump"}]}]}]})";

class WorldSlots : public WorldTest {
protected:
    void SetUp() override { registry_.add<Counter>("Counter"); }

    std::unique_ptr<Scene> scene(World& w) {
        return build_scene(nlohmann::json::parse(kScene), "scenes/key.json", registry_,
                           w.resources());
    }
    // A second world beside the fixture's, on backends of its own.
    World& other() {
        WorldConfig c;
        c.registry = &registry_;
        other_ = std::make_unique<World>(other_backends_.fill_in(c));
        return *other_;
    }
    static void tap_key(World& w) {
        w.begin_frame(0.02);
        w.tap(w.find_by_id("key")->component<Button>());
        w.end_frame();
    }

    Registry registry_;
    HeadlessBackends other_backends_;
    std::unique_ptr<World> other_;
};

TEST_F(WorldSlots, ASlotIsMadeOnFirstUseValueInitialisedAndKeptUntilItsWorldGoes) {
    WorldConfig c;
    c.registry = &registry_;
    World& w = make_world(std::move(c));
    EXPECT_EQ(w.find_slot<Tally>(), nullptr);
    Tally& made = w.slot<Tally>();
    EXPECT_EQ(made.taps, 0);
    made.taps = 3;
    EXPECT_EQ(&w.slot<Tally>(), &made);
    EXPECT_EQ(w.find_slot<Tally>(), &made);
    EXPECT_EQ(w.find_slot<int>(), nullptr);
    std::weak_ptr<int> alive = made.alive;
    destroy_world();
    EXPECT_TRUE(alive.expired());
}

TEST_F(WorldSlots, TwoWorldsOfOneSceneKeepTheirOwnAndAStaticHandlerWorksOnItsTargetsWorld) {
    WorldConfig c;
    c.registry = &registry_;
    World& a = make_world(std::move(c));
    World& b = other();
    a.switch_scene_now(scene(a));
    b.switch_scene_now(scene(b));
    tap_key(a);
    tap_key(a);
    tap_key(b);
    EXPECT_EQ(a.slot<Tally>().taps, 2);
    EXPECT_EQ(b.slot<Tally>().taps, 1);
    EXPECT_EQ(a.log().error_count(), 0);
    EXPECT_EQ(b.log().error_count(), 0);
}

TEST_F(WorldSlots, AStaticHandlerWhoseTargetIsInNoWorldIsTheRuntimesError) {
    auto loose = scene(world());
    Button& key = loose->roots.front()->component<Button>();
    ASSERT_EQ(key.on_click().wired().size(), 1u);
    try {
        key.on_click().wired().front().call();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "the target is in no world");
    }
}

}  // namespace
}  // namespace rt::test

// The world's observers: told every entry that runs and every clip that starts, once each, in the
// order they came; safe to leave during a call; and a world nobody subscribed to keeps nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/world.h"
#include "platform/world_observer.h"
#include "tests/platform/subscriber.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

using Told = std::vector<std::string>;

class Target : public Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// A behaviour that runs a callback list of its own, as the game's classes run theirs.
class Relay : public Behaviour {
public:
    CallbackList done;
    void Fire() { run_callbacks(done, node()->path() + ": Relay.done"); }
};

class Observer : public WorldTest {
protected:
    // Root { Key (button), Lamp (player: "fade", and "ding" whose start event hits the target),
    // Relay, Target }
    void SetUp() override {
        WorldTest::SetUp();
        Node* root = add_root("Root");
        button = add_child(*root, "Key")->add_component<Button>();
        player = add_child(*root, "Lamp")->add_component<AnimationPlayer>();
        relay = add_child(*root, "Relay")->add_component<Relay>();
        target = add_child(*root, "Target")->add_component<Target>();
        button->on_click().append(target, &Target::Hit, "Target.Hit");
        relay->done.append(target, &Target::Hit, "Target.Hit");
        AnimationClip fade;
        fade.name = "fade";
        AnimationClip ding;
        ding.name = "ding";
        ding.events.push_back({0, {}});
        player->clips = {fade, ding};
        // After the copy: a list's copy keeps only what the scene wired.
        player->clips[1].events[0].call.append(target, &Target::Hit, "Target.Hit");
        world().frame(0.02);
    }

public:
    using WorldTest::frames;
    void tap() {
        world().begin_frame(0.02);
        world().tap(*button);
        world().end_frame();
    }

    Button* button = nullptr;
    AnimationPlayer* player = nullptr;
    Relay* relay = nullptr;
    Target* target = nullptr;
};

TEST_F(Observer, IsToldEachEntryAndClipOnceAsItHappens) {
    struct Case {
        const char* what;
        std::function<void(Observer&)> act;
        Told told;
        int hits;
    };
    const Case cases[] = {
        {"a click list", [](Observer& t) { t.tap(); }, {"entry Target.Hit"}, 1},
        {"a disabled button tapped",
         [](Observer& t) {
             t.button->set_enabled(false);
             t.tap();
             t.button->set_enabled(true);
         },
         {"field /Root/Key", "field /Root/Key"},
         0},
        {"a callback list", [](Observer& t) { t.relay->Fire(); }, {"entry Target.Hit"}, 1},
        {"a clip played", [](Observer& t) { t.player->play("fade"); }, {"clip /Root/Lamp fade"}, 0},
        {"a clip whose start event runs an entry",
         [](Observer& t) { t.player->play("ding"); },
         {"clip /Root/Lamp ding", "entry Target.Hit"},
         1},
        {"a clip played again from its start",
         [](Observer& t) { t.player->play("fade"); },
         {"clip /Root/Lamp fade"},
         0},
        {"a clip the player lacks",
         [](Observer& t) { EXPECT_THROW(t.player->play("missing"), Error); },
         {},
         0},
        {"frames of a clip under way", [](Observer& t) { t.frames(60); }, {}, 0},
    };
    Subscriber subscriber(world());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        subscriber.told.clear();
        int before = target->hits;
        c.act(*this);
        EXPECT_EQ(subscriber.told, c.told);
        EXPECT_EQ(target->hits - before, c.hits);
    }
}

// Removes a subscriber (itself, say) the first time it is told an entry.
class Leaver : public Subscriber {
public:
    explicit Leaver(World& world) : Subscriber(world), world(world) {}
    void on_entry_ran(const std::string& label) override {
        Subscriber::on_entry_ran(label);
        if (leaving) world.remove_observer(*std::exchange(leaving, nullptr));
    }
    World& world;
    WorldObserver* leaving = nullptr;
};

// Subscribes another the first time it is told an entry.
class Adder : public WorldObserver {
public:
    explicit Adder(World& world) : world(world) { world.add_observer(*this); }
    ~Adder() override { world.remove_observer(*this); }
    void on_entry_ran(const std::string&) override {
        if (adding) world.add_observer(*std::exchange(adding, nullptr));
    }
    World& world;
    WorldObserver* adding = nullptr;
};

TEST_F(Observer, EverySubscriberIsToldAndOneRemovedDuringACallIsToldNoMore) {
    Subscriber first(world());
    Subscriber second(world());
    world().add_observer(second);  // a second time: still told once
    tap();
    EXPECT_EQ(first.told, Told{"entry Target.Hit"});
    EXPECT_EQ(second.told, Told{"entry Target.Hit"});

    // In the middle of one call: the leaver removes the one after it, `self` removes itself, and
    // `late` comes, told from the next event on.
    Leaver leaver(world());
    Subscriber removed(world());
    leaver.leaving = &removed;
    Leaver self(world());
    self.leaving = &self;
    Adder adder(world());
    Subscriber late(world());
    world().remove_observer(late);
    adder.adding = &late;

    tap();
    EXPECT_EQ(leaver.of("entry"), Told{"Target.Hit"});
    EXPECT_EQ(removed.told, Told{});
    EXPECT_EQ(self.of("entry"), Told{"Target.Hit"});
    EXPECT_EQ(late.told, Told{});
    // first, second, leaver, adder, late
    EXPECT_EQ(world().observers().size(), 5u);

    relay->Fire();
    EXPECT_EQ(first.of("entry"), (Told{"Target.Hit", "Target.Hit", "Target.Hit"}));
    EXPECT_EQ(second.of("entry"), (Told{"Target.Hit", "Target.Hit", "Target.Hit"}));
    EXPECT_EQ(leaver.of("entry"), (Told{"Target.Hit", "Target.Hit"}));
    EXPECT_EQ(removed.told, Told{});
    EXPECT_EQ(self.of("entry"), Told{"Target.Hit"});
    EXPECT_EQ(late.of("entry"), Told{"Target.Hit"});
}

TEST_F(Observer, AWorldKeepsTheListenerItIsGiven) {
    Told ran;
    world().add_observer(entry_listener([&](const std::string& label) { ran.push_back(label); }));
    tap();
    player->play("ding");
    EXPECT_EQ(ran, (Told{"Target.Hit", "Target.Hit"}));
    EXPECT_THROW(world().add_observer(std::unique_ptr<WorldObserver>()), Error);
}

// Nothing the events touch grows: with nobody subscribed the list holds no room at all, and a
// subscriber costs the list one place however much happens.
TEST_F(Observer, AWorldWithNoSubscriberKeepsNothing) {
    Node* root = player->node()->parent();
    Node* flag = add_child(*root, "Flag");
    auto lots = [&] {
        for (int i = 0; i < 1000; ++i) {
            tap();
            relay->Fire();
            player->play(i % 2 ? "fade" : "ding");
            flag->set_active(i % 2 == 0);
            flag->set_name("Flag" + std::to_string(i % 3));
            add_child(*root, "N")->destroy();
        }
        world().frame(0.02);
    };
    lots();
    EXPECT_EQ(target->hits, 2500);
    EXPECT_EQ(world().observers().size(), 0u);
    EXPECT_EQ(world().observers().capacity(), 0u);

    Subscriber one(world());
    const std::size_t room = world().observers().capacity();
    lots();
    EXPECT_GT(one.told.size(), 7000u);
    EXPECT_EQ(world().observers().capacity(), room);
}

}  // namespace
}  // namespace rt::test

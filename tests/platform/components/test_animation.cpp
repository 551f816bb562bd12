// Animation clips: keyframed tracks, timed events, the end of a clip and unknown clip names.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/error.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/subscriber.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Runs a small keyframed clip frame by frame and checks what the player has written to the nodes
// at chosen times. The fixture wires one behaviour as the target of the clip's timed event, and a
// test wires it to a button too, so calls made by the runtime leave counts that can be read
// afterwards. Its player pointer has to be set before a handler runs, because the handlers go
// through it. One test follows the clip from its start past its end; the other asks for an unknown
// name, first directly and then from a click.
class Listener : public Behaviour {
public:
    AnimationPlayer* player = nullptr;
    int dings = 0;
    // Starts below the clip's range of 0 to 1, so a ding that never came cannot pass for one at
    // time 0.
    float ding_time = -1;
    int after_missing = 0;

    void Ding() {
        ++dings;
        ding_time = player->clip_time();
    }
    void PlayMissing() { player->play("missing"); }
    void AfterMissing() { ++after_missing; }
};

AnimationTrack track(Node* target, AnimatedProperty property, std::vector<AnimationKey> keys) {
    AnimationTrack t;
    t.target = target;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

class Animation : public WorldTest {
protected:
    // Lamp { Glow } with a one-second clip "fade": alpha 0 -> 1 -> 0, Glow shown from the
    // middle on, an event in the middle.
    void SetUp() override {
        WorldTest::SetUp();
        lamp = add_root("Lamp");
        image = lamp->add_component<Image>();
        glow = add_child(*lamp, "Glow");
        player = lamp->add_component<AnimationPlayer>();
        listener = add_root("Listener")->add_component<Listener>();
        listener->player = player;

        AnimationClip clip;
        clip.name = "fade";
        clip.length = 1;
        clip.tracks.push_back(
            track(lamp, AnimatedProperty::alpha, {{0, {0}}, {0.5f, {1}}, {1, {0}}}));
        // There is no key at 0.5: the switch from hidden to shown falls between the keys, with
        // Glow still off at 0.25 and on at 0.5.
        clip.tracks.push_back(track(glow, AnimatedProperty::active, {{0, {0}}, {1, {1}}}));
        clip.events.push_back({0.5f, {}});
        clip.events.back().call.append(listener, &Listener::Ding);
        player->clips.push_back(std::move(clip));
    }
    // Frames of 1/16 s: every key time is reached exactly.
    void advance(int n) { frames(n, 0.0625); }

    Node* lamp = nullptr;
    Node* glow = nullptr;
    Image* image = nullptr;
    AnimationPlayer* player = nullptr;
    Listener* listener = nullptr;
};

TEST_F(Animation, TracksEventsAndTheEndOfTheClip) {
    Subscriber subscriber(world());
    player->play("fade");
    EXPECT_TRUE(player->is_playing());
    // No frame has run yet, so play() itself must apply the values of time 0.
    EXPECT_EQ(image->color().a, 0);
    EXPECT_FALSE(glow->active_self());

    advance(4);
    EXPECT_FLOAT_EQ(player->clip_time(), 0.25f);
    // 4/16 s is halfway between the alpha keys at 0 and 0.5, so alpha is halfway from 0 to 1.
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FALSE(glow->active_self());
    EXPECT_EQ(listener->dings, 0);

    advance(4);
    EXPECT_EQ(listener->dings, 1);
    EXPECT_FLOAT_EQ(listener->ding_time, 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 1);
    EXPECT_TRUE(glow->active_self());

    advance(8);
    EXPECT_FALSE(player->is_playing());
    EXPECT_FLOAT_EQ(player->clip_time(), 1);
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_TRUE(glow->active_self());

    // Eight frames past the end: the time stays at 1 and the event does not fire again.
    advance(8);
    EXPECT_EQ(listener->dings, 1);
    EXPECT_FLOAT_EQ(player->clip_time(), 1);
    EXPECT_EQ(player->last_played(), "fade");
    EXPECT_EQ(subscriber.of("clip"), std::vector<std::string>{"/Lamp fade"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(Animation, AnUnknownClipIsTheRuntimesError) {
    EXPECT_THROW(player->play("missing"), Error);
    EXPECT_FALSE(player->is_playing());

    auto* button = add_root("Switch")->add_component<Button>();
    button->on_click().append(listener, &Listener::PlayMissing);
    // Appended after the handler that throws, to show that one failing callback does not keep the
    // next from running.
    button->on_click().append(listener, &Listener::AfterMissing);
    EXPECT_TRUE(world().tap(*button));
    EXPECT_EQ(listener->after_missing, 1);
    auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/Switch: Button.onClick"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("missing"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace rt::test

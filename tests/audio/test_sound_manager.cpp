/*
 * Runs the sound manager, the door and the button components in a test world and judges them by
 * the audio backend's event log. Each test starts the game, loads a small scene built as JSON, and
 * calls sounds() once to drop whatever the scene itself started. It then acts and reads the log
 * again, stepping time with frames() where a cue or an opening comes after a wait. The waits count
 * in steps of 0.02 s, so 30 frames make 0.6 s.
 */
#include "game_fixture.h"
#include "props_level.h"

#include "audio/Volume.h"
#include "audio/se_button.h"
#include "audio/se_door.h"
#include "platform/components/audio_source.h"

namespace {

class SoundManager : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // Numbers below ten get a leading zero, so 5 gives sounds/cue05.wav and the last is
        // sounds/cue45.wav. The log names clips without the extension.
        for (int i = 0; i < 46; ++i)
            resource("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav");
    }
    // Clips started since the last call, with the scaled time they started at.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        auto& events = audio().events();
        for (std::size_t i = mark_; i < events.size(); ++i)
            if (events[i].kind == rt::AudioEvent::Kind::one_shot ||
                events[i].kind == rt::AudioEvent::Kind::play)
                out.push_back(events[i].clip);
        // The mark passes the whole log, stops included, so a second call with nothing new started
        // returns an empty list.
        mark_ = events.size();
        return out;
    }
    void call(const std::function<void()>& f) { world_->guarded("test", f); }
    std::size_t mark_ = 0;
};

// The manager's node comes first. The comma is left out when nodes is empty, because a trailing
// one would not be valid JSON; nodes may itself hold several objects joined by commas.
std::string scene_with(const std::string& nodes, const std::string& manager = "SoundManager") {
    return R"({"nodes": [)" + testing_game::sound_manager_json(manager) +
           (nodes.empty() ? "" : ",") + nodes + "]}";
}

TEST_F(SoundManager, CuesOverlapUnlessTheCueSourceIsStopped) {
    start();
    load(scene_with(""));
    sounds();
    call([this] {
        game::play_cue(*world_, 5);
        game::play_cue(*world_, 12);
    });
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/cue05", "sounds/cue12"}));
    auto& events = audio().events();
    call([this] {
        game::play_cue(*world_, 5);
        game::stop_cues(*world_);
        game::play_cue(*world_, 12);
    });
    // The log now ends with cue 5, the stop and cue 12, so the stop is the last entry but one.
    // events is a reference and sees entries added after it was taken.
    EXPECT_EQ(events[events.size() - 2].kind, rt::AudioEvent::Kind::stop);
}

TEST_F(SoundManager, ACueOutsideTheListPlaysNothingAndLogsOneLine) {
    start();
    load(scene_with(""));
    sounds();
    // The cues run from 0 to 45, so these are the nearest wrong values on either side.
    for (int bad : {-1, 46}) {
        SCOPED_TRACE(bad);
        int before = errors();
        call([this, bad] { game::play_cue(*world_, bad); });
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(errors(), before + 1);
    }
}

TEST_F(SoundManager, ALaterCopyRemovesItselfAndTheFirstKeepsPlaying) {
    start();
    load(scene_with(""));
    rt::Node* first = world_->find_by_id("SoundManager");
    // The mute marks the first manager's source: a replacement would not carry it, so finding it
    // still set after the second load shows that the same source lives on.
    game::Volume::volume(*world_)->sound->set_mute(true);
    load(scene_with(R"({"name": "Level"})", "Copy"), "level");
    frames(1);
    EXPECT_EQ(world_->find_by_id("Copy"), nullptr);
    EXPECT_EQ(game::Volume::volume(*world_)->node(), first);
    EXPECT_TRUE(game::Volume::volume(*world_)->sound->is_muted());
    sounds();
    call([this] { game::play_cue(*world_, 3); });
    auto& last = audio().events().back();
    EXPECT_EQ(last.clip, "sounds/cue03");
    EXPECT_TRUE(last.muted);
}

TEST_F(SoundManager, DoorPlaysTheUnlockCueThenOpensAndReopensOnResume) {
    // The nodes start with a off, b on and c off, the reverse of what is expected at the end, so
    // each of the three checks needs a real change.
    const char* door = R"({"name": "Room", "children": [
        {"name": "Door", "id": "door", "components": [
           {"type": "se_door", "open": ["#a", "#b", "#c"], "op": [true, false, true]}]},
        {"name": "A", "id": "a", "active": false}, {"name": "B", "id": "b"},
        {"name": "C", "id": "c", "active": false},
        {"name": "Button", "id": "button", "components": [
           {"type": "Button", "onClick": [{"target": "#button", "method": "se_button.Ondoor"}]},
           {"type": "se_button", "a": 7, "doors": ["#door"]}]}]})";
    start();
    load(scene_with(door));
    sounds();
    tap("button");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/cue07"});
    // 29 frames reach only 0.58 s, which pins the door's cue to the very next frame.
    frames(29);
    EXPECT_TRUE(sounds().empty());
    frames(1);  // 0.6 s after the click
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/cue05"});
    EXPECT_FALSE(node("a").active_self());
    frames(10);  // 0.8 s
    EXPECT_TRUE(node("a").active_self());
    EXPECT_FALSE(node("b").active_self());
    EXPECT_TRUE(node("c").active_self());

    // Back from the background the open state comes again, opened or not.
    node("a").set_active(false);
    // Node a was switched off by hand, so only the resume can bring it back. The check between the
    // two frames shows that pausing alone does not.
    world_->begin_frame(0.02);
    world_->set_paused(true);
    world_->end_frame();
    EXPECT_FALSE(node("a").active_self());
    world_->begin_frame(0.02);
    world_->set_paused(false);
    world_->end_frame();
    EXPECT_TRUE(node("a").active_self());
}

TEST_F(SoundManager, DeactivatingTheDoorDuringItsWaitKeepsTheNodes) {
    const char* door = R"({"name": "Room", "children": [
        {"name": "Door", "id": "door", "components": [
           {"type": "se_door", "open": ["#a", "#a", "#a"], "op": [true, true, true]}]},
        {"name": "A", "id": "a", "active": false}]})";
    start();
    load(scene_with(door));
    sounds();
    call([this] { node("door").component<game::se_door>().OnOpen(); });
    // 0.7 s falls between the cue at 0.6 s and the opening at 0.8 s. The 20 frames after the door
    // is switched off run to 1.1 s, well past the time the nodes would have changed.
    frames(35);  // 0.7 s: the cue has played
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/cue05"});
    node("door").set_active(false);
    frames(20);
    EXPECT_FALSE(node("a").active_self());
}

TEST_F(SoundManager, DelayedCueAndDoorButtonsWithoutDoors) {
    const char* nodes = R"({"name": "Button", "id": "button", "components": [
        {"type": "Button"}, {"type": "se_button", "a": 9}, {"type": "se_back"}]})";
    start();
    load(scene_with(nodes));
    sounds();
    call([this] { game::Volume::volume(*world_)->OnDelay(); });
    call([this] { node("button").component<game::se_button>().Ondoor(); });
    frames(30);
    // One cue05 and no more: it belongs to OnDelay, and Ondoor with no doors adds neither a second
    // one nor cue09. The click cue comes with the tap further down.
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/cue05"});
    frames(60);
    EXPECT_TRUE(sounds().empty());
    // se_back cuts the cue source, then plays the back cue.
    tap("button");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/cue09", "sounds/cue02"}));
    EXPECT_EQ(errors(), 0);
}

}  // namespace

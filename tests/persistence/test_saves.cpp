// When the level is saved: as the last step of a hooked click, at the end of a frame that changed
// something, on going to the background and at quit; never when nothing changed.

#include "game_fixture.h"
#include "props_level.h"

#include "persistence/GameInfo.h"
#include "persistence/JsonArchiveControl.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace {

// A prop in a panel that opens at run time, a lamp, and a hooked button that is disabled.
const char* kPanelLevel = R"({"nodes": [
  {"name": "Level", "id": "level", "components": [
     {"type": "LevelControl", "Root": "#root"},
     {"type": "JsonArchiveControl", "prpo": "#bar", "dy": "#park", "props": ["#p0"]}]},
  {"name": "UI", "id": "ui", "children": [
     {"name": "Bar", "id": "bar"},
     {"name": "Overflow", "id": "sx"},
     {"name": "Marker", "id": "itm", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "View", "id": "view", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "LevelRoot", "id": "root", "children": [
     {"name": "Opener", "id": "opener", "components": [{"type": "Button",
        "onClick": [{"target": "#panel", "method": "Node.SetActive", "arg": true}]}]},
     {"name": "Panel", "id": "panel", "active": false, "children": [
        {"name": "P0", "id": "p0", "components": [
           {"type": "Image", "texture": "mate1/key"}, {"type": "Button"},
           {"type": "Props_button", "savenu": 0, "pe": ["mate1/key"], "Fn": true,
            "PropsXX": "#view:Image", "Props": "#bar", "itm": "#itm", "sx": "#sx"}]}]},
     {"name": "Park", "id": "park", "active": false},
     {"name": "Lamp", "id": "lamp"},
     {"name": "Stuck", "id": "stuck", "components": [{"type": "Button", "enabled": false}]}]}
]})";

class Saves : public testing_game::PropsWorld {
protected:
    game::JsonArchiveControl& archive_control() {
        return *game::JsonArchiveControl::instance(*world_);
    }
    // The archive's record as last handed to the writer, whether or not it is on disk yet.
    game::GameInfo handed_over() {
        auto text = world_->files().read(save_ / "ArchiveFile.Json");
        if (!text) return {};
        return game::read_archive(*text).info;
    }
    // The record on disk, without a flush.
    game::GameInfo on_disk() {
        return game::read_archive(testing_game::read_file(save_ / "ArchiveFile.Json")).info;
    }
    static std::size_t walked(const game::GameInfo& g) {
        return g.activeSelf ? g.activeSelf->size() : 0;
    }
    // The lamp's entry: the fifth node of the walk while the prop is in the bar.
    static bool lamp_on(const game::GameInfo& g) { return g.activeSelf && g.activeSelf->at(4); }
};

TEST_F(Saves, AClicksSaveIsItsLastStepBehindHandlersAppendedLater) {
    start();
    load(kPanelLevel);
    tap("opener");
    // The prop's own click handler came with the panel, after the save was hooked.
    std::uint64_t captures = archive_control().captures();
    world_->begin_frame(0.02);
    ASSERT_TRUE(world_->tap(node("p0").component<rt::Button>()));
    // Before the frame goes on: the click's own save already holds the pick-up, once.
    EXPECT_EQ(archive_control().captures(), captures + 1);
    EXPECT_EQ(node("p0").parent(), &node("bar"));
    EXPECT_EQ(walked(handed_over()), 6u);
    EXPECT_EQ(world_->prefs().get_int("save0"), 1);
    world_->end_frame();

    // A click that clicks nothing saves nothing.
    captures = archive_control().captures();
    world_->begin_frame(0.02);
    EXPECT_FALSE(world_->tap(node("stuck").component<rt::Button>()));
    EXPECT_EQ(archive_control().captures(), captures);
    world_->end_frame();
    EXPECT_EQ(errors(), 0);
}

TEST_F(Saves, AWatchersChangeAfterTheClickIsSavedAtTheEndOfItsFrame) {
    start();
    load(testing_game::props_level_json({{"p0", 0}, {"p1", 1, "mate1/key2", {}, {"#door2"}}}));
    tap("p0");
    tap("p1");
    tap("p0");
    ASSERT_TRUE(node("door").active_self());
    // Selecting the other prop: its own target shows in the click, the first prop's target is
    // hidden by that prop's per-frame call later in the frame.
    tap("p1");
    EXPECT_FALSE(node("door").active_self());
    EXPECT_TRUE(node("door2").active_self());
    // LevelRoot, Wall, Park, Door, Door2, Drawer.
    game::GameInfo saved = handed_over();
    ASSERT_EQ(walked(saved), 6u);
    EXPECT_FALSE(saved.activeSelf->at(3));
    EXPECT_TRUE(saved.activeSelf->at(4));
    EXPECT_EQ(errors(), 0);
}

TEST_F(Saves, GoingToTheBackgroundAndQuittingSaveWhatChangedSinceTheLastFrame) {
    start();
    load(kPanelLevel);
    tap("opener");
    tap("p0");
    world_->flush();
    ASSERT_TRUE(lamp_on(on_disk()));

    // Changed between frames, then to the background: on disk at once.
    node("lamp").set_active(false);
    world_->set_paused(true);
    EXPECT_FALSE(lamp_on(on_disk()));
    world_->set_paused(false);

    node("lamp").set_active(true);
    world_->quit();
    EXPECT_TRUE(lamp_on(on_disk()));
    EXPECT_EQ(errors(), 0);
}

TEST_F(Saves, AnIdleLevelCapturesAndWritesNothing) {
    start();
    load(kPanelLevel);
    tap("opener");
    tap("p0");
    frames(2);
    world_->flush();
    std::uint64_t captures = archive_control().captures();
    std::uint64_t writes = world_->files().replacements();
    frames(300);
    world_->set_paused(true);
    world_->set_paused(false);
    world_->quit();
    EXPECT_EQ(archive_control().captures(), captures);
    EXPECT_EQ(world_->files().replacements(), writes);

    // A start over the saved files, the restore and the re-pick included, writes nothing either.
    start();
    load(kPanelLevel);
    frames(50);
    world_->quit();
    EXPECT_EQ(world_->files().replacements(), 0u);
    EXPECT_EQ(node("p0").parent(), &node("bar"));
    EXPECT_EQ(errors(), 0);
}

}  // namespace

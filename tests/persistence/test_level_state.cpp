/*
 * Checks how the state of a level's node tree goes into the archive on a click and comes back on
 * the next start. A typical test puts an archive on disk or lets a click write one, calls start()
 * and load(), and then compares nodes with the archive's entries. Flags and textures are matched
 * by position in the walk of the level root, buttons by name, so the order of nodes in the scene
 * text decides what each entry means. The archive has to be in place before load(), because the
 * restore runs while the scene comes up.
 */
#include "game_fixture.h"

#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/components/image.h"
#include "platform/resources.h"

using testing_game::GameWorld;
using testing_game::write_file;

namespace {

// Level behaviours on a node of their own, next to a level root of four nodes:
// LevelRoot(image bg) -> A(image item10, button: hides B), B -> C(button, disabled).
const char* kLevel = R"({"nodes": [
  {"name": "Level", "id": "level", "components": [
     {"type": "LevelControl", "Root": "#root"},
     {"type": "JsonArchiveControl", "info": {"SaveVersion": "1", "OpenNum": 3}}]},
  {"name": "LevelRoot", "id": "root", "components": [{"type": "Image", "texture": "mate1/bg"}],
   "children": [
     {"name": "A", "id": "a", "components": [
        {"type": "Image", "texture": "mate1/item10"},
        {"type": "Button", "onClick": [{"target": "#b", "method": "Node.SetActive", "arg": false}]}]},
     {"name": "B", "id": "b", "children": [
        {"name": "C", "id": "c", "components": [{"type": "Button", "enabled": false}]}]}]}
]})";

// The arguments are JSON fragments spliced in as they are, so strings need their own quotes: the
// default version is "\"1\"", not "1". Field order and spacing follow what the game writes, which
// lets a test compare whole files byte for byte. `disabled` fills "buttonEnabled", the list of
// buttons that are off. OpenNum is fixed at 3.
std::string archive_of(const std::string& active, const std::string& textures,
                       const std::string& disabled, const std::string& version = "\"1\"") {
    return R"({"sound":false,"activeSelf":)" + active + R"(,"textureName":)" + textures +
           R"(,"buttonEnabled":)" + disabled +
           R"(,"buttonabled":[],"LevelClear":false,"SaveVersion":)" + version +
           R"(,"BundleVersion":0,"OpenNum":3})";
}

class LevelState : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        resource("mate1/bg.png");
        resource("mate1/item10.png");
        resource("mate1/item11.png");
        resource("UI/back.png");
        // Version "2" and OpenNum 99 differ from the values in the scenes and in archive_of, so a
        // test can tell from a number which source it came from.
        resource("InitArchiveFile.json",
                 "{\n  \"OpenNum\": 99,\n  \"SaveVersion\": \"2\",\n  \"activeSelf\": []\n}\n");
    }
    // An archive put in by hand, as a save from before the slots named theirs: no check.
    void put_archive(const std::string& text) {
        // Loops call this after a tap has saved, when the preferences still belong to the archive
        // of the previous pass; both files are therefore changed together, and before start().
        write_file(save_ / "ArchiveFile.Json", text);
        std::filesystem::remove(save_ / "prefs.json");
    }
    rt::Texture* texture_of(const std::string& id) {
        return node(id).component<rt::Image>().texture();
    }
    // "-" stands for no texture, which an archive records as an empty string.
    std::string texture_name(const std::string& id) {
        auto* t = texture_of(id);
        return t ? t->name() : "-";
    }
};

// The walk takes a parent before its children: LevelRoot, A, B, C. The third flag is false because
// A's handler hid B before the capture. C's flag stays true under the hidden B, since a node's own
// flag is recorded and not whether it is visible. Nodes without an image give "".
TEST_F(LevelState, ClickCapturesTheTreeInWalkOrderAfterTheClickHandlers) {
    start();
    load(kLevel);
    EXPECT_FALSE(has_archive());
    tap("a");
    EXPECT_EQ(
        archive(),
        R"({"sound":false,"activeSelf":[true,true,false,true],"textureName":["bg","item10","",""],)"
        R"("buttonEnabled":["C"],"buttonabled":["A"],"LevelClear":false,"SaveVersion":"1",)"
        R"("BundleVersion":0,"OpenNum":3})");
}

TEST_F(LevelState, RestartRestoresFlagsTexturesAndButtons) {
    start();
    load(kLevel);
    // Taken away before the tap, so the capture holds "" for A while the scene still names item10.
    node("a").component<rt::Image>().set_texture(nullptr);
    tap("a");
    start();
    load(kLevel);
    EXPECT_FALSE(node("b").active_self());
    EXPECT_TRUE(node("a").active_self());
    // No texture at capture: none after the restore, although the scene gives one.
    EXPECT_EQ(texture_name("a"), "-");
    EXPECT_EQ(texture_name("root"), "bg");
    // The very object scene files refer to, so identity comparisons hold.
    EXPECT_EQ(texture_of("root"), world_->resources().texture("mate1/bg"));
    EXPECT_FALSE(node("c").component<rt::Button>().is_enabled());
    EXPECT_TRUE(node("a").component<rt::Button>().is_enabled());
    EXPECT_EQ(errors(), 0);
}

// The flags and textures go to LevelRoot, A, B and C in that order, while the button list is free
// of order: "C" before "A" works as well.
TEST_F(LevelState, RestoreAppliesTheEntriesOfTheArchive) {
    // Root saved inactive comes back active; A's texture only exists under UI/; both buttons
    // named "A" and "C" listed as disabled.
    put_archive(
        archive_of("[false,false,true,true]", R"(["item11","back","",""])", R"(["C","A"])"));
    start();
    load(kLevel);
    EXPECT_TRUE(node("root").active_self());
    EXPECT_FALSE(node("a").active_self());
    EXPECT_TRUE(node("b").active_self());
    EXPECT_EQ(texture_name("root"), "item11");
    // The archive stores a bare name without its folder, so the restore has to find "back" outside
    // mate1/, where the scene's own textures are.
    EXPECT_EQ(texture_name("a"), "back");
    // The scene has A's button enabled, so only the archive's list can have turned it off.
    EXPECT_FALSE(node("a").component<rt::Button>().is_enabled());
    EXPECT_FALSE(node("c").component<rt::Button>().is_enabled());
}

// k1 is on and k2 is off, so the capture puts "K" in both lists. A name cannot say which of the
// two was meant, and on restore the disabled list wins for both. k2 is recorded although its
// parent Box is inactive: the walk enters hidden branches too.
TEST_F(LevelState, ButtonsNamedAlikeAreAllDisabled) {
    const char* level = R"({"nodes": [
      {"name": "Level", "components": [{"type": "LevelControl", "Root": "#root"},
                                       {"type": "JsonArchiveControl"}]},
      {"name": "LevelRoot", "id": "root", "children": [
         {"name": "K", "id": "k1", "components": [{"type": "Button"}]},
         {"name": "Box", "active": false, "children": [
            {"name": "K", "id": "k2", "components": [{"type": "Button"}]}]}]}]})";
    start();
    load(level);
    node("k2").component<rt::Button>().set_enabled(false);
    tap("k1");
    EXPECT_NE(archive().find(R"("buttonEnabled":["K"],"buttonabled":["K"])"), std::string::npos);
    start();
    load(level);
    EXPECT_FALSE(node("k1").component<rt::Button>().is_enabled());
    EXPECT_FALSE(node("k2").component<rt::Button>().is_enabled());
}

TEST_F(LevelState, RestoreRunsAtCreationAndAgainAtFirstActivation) {
    put_archive(archive_of("[true,false,true,true]", R"(["","","",""])", "[]"));
    start();
    // The scene is built and switched by hand to stop between creation and the first frame.
    auto scene = rt::build_scene(nlohmann::json::parse(kLevel), "scenes/level.json", registry_,
                                 world_->resources());
    world_->switch_scene_now(std::move(scene));
    // Creation has run, first activation not yet.
    EXPECT_FALSE(node("a").active_self());
    // Undoes the first restore, so A can only be hidden again by a second one in the frame that
    // follows.
    node("a").set_active(true);
    world_->frame(0.02);
    EXPECT_FALSE(node("a").active_self());
}

// Destroying the Level node takes both level behaviours away. A's button still works, and its
// click must neither touch the file nor log an error.
TEST_F(LevelState, ClickAfterTheLevelControlIsGoneLeavesTheArchive) {
    start();
    load(kLevel);
    tap("a");
    std::string before = archive();
    node("level").destroy();
    frames(1);
    node("b").set_active(true);
    tap("a");
    EXPECT_EQ(archive(), before);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LevelState, ArchiveWithoutARecordCountsAsMissing) {
    for (const char* text : {"", "null"}) {
        SCOPED_TRACE(text);
        put_archive(text);
        start();
        load(kLevel);
        EXPECT_TRUE(node("b").active_self());
        // The count is 1 on both passes, so each start() counts errors afresh.
        EXPECT_EQ(errors(), 1);
        tap("a");
        auto r = game::read_archive(archive());
        ASSERT_EQ(r.status, game::ArchiveRead::Status::record);
        EXPECT_EQ(r.info.activeSelf, (std::vector<bool>{true, true, false, true}));
        // With no record to load, OpenNum comes from the scene's info, not from the 99 of the
        // initial archive.
        EXPECT_EQ(r.info.OpenNum, 3);
    }
}

TEST_F(LevelState, UnreadableArchiveStopsTheRestoreBeforeAnythingChanges) {
    // One text is not JSON; the other two parse but hold a wrong type, numbers among the flags and
    // a string in place of a list. The second begins with a valid false, so entries may not be
    // applied while the rest is still being read.
    for (const char* text :
         {"{not json", R"({"activeSelf": [false, 1, 0, 0]})", R"({"textureName": "bg"})"}) {
        SCOPED_TRACE(text);
        put_archive(text);
        start();
        load(kLevel);
        EXPECT_TRUE(node("root").active_self());
        EXPECT_TRUE(node("b").active_self());
        EXPECT_EQ(texture_name("a"), "item10");
        EXPECT_EQ(errors(), 1);
        // The next click writes a good file.
        tap("a");
        EXPECT_EQ(game::read_archive(archive()).status, game::ArchiveRead::Status::record);
    }
}

TEST_F(LevelState, ArchiveOfASmallerTreeRestoresWhatItDescribes) {
    put_archive(archive_of("[true,false]", R"(["item11","item11"])", R"(["C"])"));
    start();
    load(kLevel);
    EXPECT_FALSE(node("a").active_self());
    EXPECT_EQ(texture_name("a"), "item11");
    // B and C are not described: they keep the scene's state (C configured disabled).
    EXPECT_TRUE(node("b").active_self());
    EXPECT_FALSE(node("c").component<rt::Button>().is_enabled());
    // The mismatch is logged as one error, yet the two described nodes are restored all the same.
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(
        world_->log().contains("ArchiveFile.Json describes 2 nodes, the level has 4: the other "
                               "nodes keep their state from the scene"));
}

TEST_F(LevelState, ArchiveOfALargerTreeIgnoresTheExtraEntries) {
    put_archive(
        archive_of("[true,true,false,true,false,false]", R"(["bg","","","","x","y"])", "[]"));
    start();
    load(kLevel);
    EXPECT_FALSE(node("b").active_self());
    EXPECT_EQ(texture_name("a"), "-");
    // The scene disables C, but this archive describes it and its list of disabled buttons is
    // empty, so C is turned on. In an archive too short to reach C the scene's setting would
    // stand.
    EXPECT_TRUE(node("c").component<rt::Button>().is_enabled());
    EXPECT_EQ(errors(), 1);
}

TEST_F(LevelState, TextureNamesOnlyReachTheResourceIndex) {
    resource("secret.png");
    // Joined to a folder such as mate1/, "../secret" would lead to the file just made. Names are
    // looked up in the index instead, and one that is not found leaves the image without a
    // texture.
    put_archive(archive_of("[true,true,true,true]",
                           R"(["../secret","../../Resources/secret","",""])", "[]"));
    start();
    load(kLevel);
    EXPECT_EQ(texture_name("root"), "-");
    EXPECT_EQ(texture_name("a"), "-");
    EXPECT_GE(errors(), 1);
}

TEST_F(LevelState, VersionCheckKeepsAMatchingArchiveAndReplacesAnOtherOne) {
    // The level root has no children, so the one-entry archives below describe the whole tree and
    // the restore logs no mismatch.
    const char* level = R"({"nodes": [
      {"name": "Level", "id": "level", "components": [
         {"type": "LevelControl", "Root": "#root"},
         {"type": "JsonArchiveControl", "info": {"OpenNum": 5}}]},
      {"name": "LevelRoot", "id": "root", "components": [
         {"type": "Button", "onClick": [{"target": "#level", "method": "JsonArchiveControl.StartInit"}]}]}]})";
    // No archive: made from the initial archive, with the scene's OpenNum.
    start();
    load(level);
    world_->guarded("test", [&] { game::JsonArchiveControl::instance(*world_)->StartInit(); });
    auto made = game::read_archive(archive());
    ASSERT_EQ(made.status, game::ArchiveRead::Status::record);
    EXPECT_EQ(made.info.SaveVersion, "2");
    EXPECT_EQ(made.info.OpenNum, 5);

    // Same version: untouched.
    std::string same = archive_of("[true]", "[\"\"]", "[]", "\"2\"");
    put_archive(same);
    start();
    load(level);
    world_->guarded("test", [&] { game::JsonArchiveControl::instance(*world_)->StartInit(); });
    EXPECT_EQ(archive(), same);

    // Other version: the initial archive, keeping the old file's OpenNum; the record in memory
    // stays the loaded one.
    put_archive(archive_of("[true]", "[\"\"]", "[]", "\"1\""));
    start();
    load(level);
    world_->guarded("test", [&] { game::JsonArchiveControl::instance(*world_)->StartInit(); });
    auto replaced = game::read_archive(archive());
    ASSERT_EQ(replaced.status, game::ArchiveRead::Status::record);
    EXPECT_EQ(replaced.info.SaveVersion, "2");
    // 3 is the old file's number; the scene would give 5 and the initial archive 99.
    EXPECT_EQ(replaced.info.OpenNum, 3);
    EXPECT_EQ(replaced.info.activeSelf, std::vector<bool>{});
    EXPECT_EQ(game::JsonArchiveControl::instance(*world_)->info.SaveVersion, "1");
    EXPECT_EQ(errors(), 0);
}

}  // namespace

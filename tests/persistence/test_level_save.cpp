// The one save of the game belongs to the level in progress; the capture that fails leaves the
// record; a click that changes nothing recorded writes nothing.

#include "game_fixture.h"

#include "persistence/JsonArchiveControl.h"
#include "persistence/level_in_progress.h"
#include "persistence/pref_keys.h"
#include "platform/storage/pref_store.h"

using testing_game::GameWorld;
using testing_game::write_file;

namespace {

// LevelRoot -> A (button: hides B), B, C (button: shows B); `root` is the LevelControl's Root.
std::string level_json(const std::string& root = "\"#root\"",
                       const std::string& info = R"({"SaveVersion": "1"})") {
    return R"({"nodes": [
  {"name": "Level", "id": "level", "components": [
     {"type": "LevelControl", "Root": )" +
           root + R"(},
     {"type": "JsonArchiveControl", "info": )" +
           info + R"(}]},
  {"name": "LevelRoot", "id": "root", "children": [
     {"name": "A", "id": "a", "components": [
        {"type": "Button", "onClick": [{"target": "#b", "method": "Node.SetActive", "arg": false}]}]},
     {"name": "B", "id": "b"},
     {"name": "C", "id": "c", "components": [
        {"type": "Button", "onClick": [{"target": "#b", "method": "Node.SetActive", "arg": true}]}]}]}
]})";
}

class LevelSave : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        resource("InitArchiveFile.json", R"({"SaveVersion": "2", "OpenNum": 4})");
    }
    rt::PrefStore& prefs() { return world_->prefs(); }
    game::JsonArchiveControl& archive_control() { return *game::JsonArchiveControl::instance; }
    std::uint64_t writes() {
        world_->flush();
        return world_->files().replacements();
    }
};

TEST_F(LevelSave, TheKeyNamesTheLevelWhoseSlotsAreKept) {
    struct Case {
        const char* stored;  // nullptr: no key
        bool holds;
        bool slots_cleared;
    };
    const Case cases[] = {{nullptr, true, false}, {"hall", true, false}, {"attic", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        start();
        auto& store = prefs();
        store.clear();
        if (c.stored) store.set_string(game::keys::archive_scene, c.stored);
        for (int slot : {0, 15, 16}) {
            store.set_int(game::keys::save(slot), 1);
            store.set_int(game::keys::butto(slot), 1);
            store.set_int(game::keys::prop(slot), 1);
            store.set_string(game::keys::saveitm(slot), "map");
            store.set_int(game::keys::itm_colol(slot), 1);
            store.set_int(game::keys::Props_fjname(slot), 1);
            store.set_int(game::keys::ColorButton(slot), 1);
            store.set_int(game::keys::itme(slot), 1);
        }
        EXPECT_EQ(game::holds_level(store, "hall"), c.holds);
        game::start_saving_level(store, "hall");
        EXPECT_EQ(store.get_string(game::keys::archive_scene), "hall");
        for (int slot : {0, 15}) {
            EXPECT_EQ(store.get_int(game::keys::save(slot)), c.slots_cleared ? 0 : 1);
            EXPECT_EQ(store.get_int(game::keys::itm_colol(slot)), c.slots_cleared ? 0 : 1);
            EXPECT_EQ(store.has(game::keys::butto(slot)), !c.slots_cleared);
            EXPECT_EQ(store.has(game::keys::prop(slot)), !c.slots_cleared);
            EXPECT_EQ(store.has(game::keys::saveitm(slot)), !c.slots_cleared);
            EXPECT_EQ(store.has(game::keys::Props_fjname(slot)), !c.slots_cleared);
            // As a new game leaves them: read only for a slot in the bar.
            EXPECT_EQ(store.get_int(game::keys::ColorButton(slot)), 1);
            EXPECT_EQ(store.get_int(game::keys::itme(slot)), 1);
        }
        EXPECT_EQ(store.get_int(game::keys::save(16)), 1);
        EXPECT_TRUE(store.has(game::keys::saveitm(16)));
        game::forget_level_in_progress(store);
        EXPECT_FALSE(store.has(game::keys::archive_scene));
    }
}

TEST_F(LevelSave, ASaveFromBeforeTheKeyIsTakenAsTheCurrentLevels) {
    write_file(save_ / "ArchiveFile.Json",
               R"({"sound":false,"activeSelf":[true,true,false,true],"textureName":["","","",""],)"
               R"("buttonEnabled":[],"buttonabled":["A","C"],"LevelClear":false,)"
               R"("SaveVersion":"1","BundleVersion":0,"OpenNum":0})");
    write_file(save_ / "prefs.json", R"({"save3":1})");
    start();
    load(level_json());
    EXPECT_FALSE(node("b").active_self());
    tap("c");
    EXPECT_EQ(prefs().get_string(game::keys::archive_scene), "level");
    EXPECT_EQ(prefs().get_int(game::keys::save(3)), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LevelSave, ACaptureThatFindsNoLevelRootLeavesTheRecord) {
    // The root is gone after a first save, or none was configured (with a record in the scene).
    const std::string configured =
        level_json("null", R"({"SaveVersion": "1", "activeSelf": [true], "textureName": ["bg"], )"
                           R"("buttonEnabled": ["A"], "buttonabled": ["C"]})");
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "root destroyed" : "no root configured");
        std::filesystem::remove(save_ / "ArchiveFile.Json");
        start();
        load(destroyed ? level_json() : configured);
        if (destroyed) {
            tap("a");
            node("root").destroy();
            frames(1);
        }
        int errors_before = errors();
        game::GameInfo record = archive_control().info;
        world_->guarded("test", [&] { archive_control().SaveLevelInfo(); });
        EXPECT_EQ(errors(), errors_before + 1);
        EXPECT_EQ(archive_control().info, record);
        // What the next save writes is the record as it was.
        world_->guarded("test", [&] { archive_control().SaveJson(); });
        EXPECT_EQ(archive(), game::serialise(record));
        if (!destroyed) {
            EXPECT_EQ(record.textureName, std::vector<std::string>{"bg"});
        }
    }
}

TEST_F(LevelSave, AClickThatChangesNothingRecordedWritesNothing) {
    start();
    load(level_json());
    tap("a");
    std::uint64_t first = writes();
    std::string saved = archive();
    // B is hidden already: the same bytes, no write.
    tap("a");
    EXPECT_EQ(writes(), first);
    EXPECT_EQ(archive(), saved);
    tap("c");
    EXPECT_EQ(writes(), first + 1);
    EXPECT_NE(archive(), saved);
    // A save of other bytes (the record as loaded) is followed by a write of the capture.
    world_->guarded("test", [&] { archive_control().LoadJson(); });
    world_->guarded("test", [&] { archive_control().InitJson(); });
    std::string init = archive();
    tap("c");
    EXPECT_NE(archive(), init);
    // The new-game reset deletes the file: the next click writes it again.
    game::clear_level_save(*world_);
    EXPECT_FALSE(has_archive());
    EXPECT_FALSE(prefs().has(game::keys::archive_scene));
    tap("c");
    EXPECT_TRUE(has_archive());
    EXPECT_EQ(prefs().get_string(game::keys::archive_scene), "level");
}

}  // namespace

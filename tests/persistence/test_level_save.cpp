// The one save of the game belongs to the level in progress; the capture that fails leaves the
// record; a click that changes nothing recorded writes nothing.

#include "game_fixture.h"

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/JsonArchiveControl.h"
#include "persistence/level_in_progress.h"
#include "persistence/pref_keys.h"
#include "platform/components/image.h"
#include "platform/resources.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/commit_journal.h"
#include "platform/storage/pref_store.h"

using testing_game::GameWorld;
using testing_game::read_file;
using testing_game::write_file;

namespace {

// LevelRoot -> A (button: hides B), B, C (button: shows B); `root` is the LevelControl's Root.
std::string level_json(const std::string& root = "\"#root\"",
                       const std::string& info = R"({"SaveVersion": "1"})") {
    // Both arguments are pasted in as raw JSON, which is why the default root carries its own
    // quotes and "null" leaves the level without a root.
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
    game::JsonArchiveControl& archive_control() {
        return *game::JsonArchiveControl::instance(*world_);
    }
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
    // A missing key counts as this level's own, so only a key naming another level, attic here,
    // makes the slots go.
    const Case cases[] = {{nullptr, true, false}, {"hall", true, false}, {"attic", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        start();
        auto& store = prefs();
        // start uses the same save folder each time, so keys from the previous case could
        // otherwise carry over.
        store.clear();
        if (c.stored) store.set_string(game::keys::archive_scene, c.stored);
        // Slots 0 and 15 are the first and last that belong to a level; 16 lies just outside and
        // must never be cleared.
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
        // Asked before start_saving_level, which writes the key and would make the answer true in
        // every case.
        EXPECT_EQ(game::holds_level(store, "hall"), c.holds);
        game::start_saving_level(store, "hall");
        EXPECT_EQ(store.get_string(game::keys::archive_scene), "hall");
        for (int slot : {0, 15}) {
            // These two are checked by value, where cleared means reading as 0; for the keys
            // below, the entry itself must be gone.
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
        // Holds for the attic case too, where slots 0 to 15 have just been cleared.
        EXPECT_EQ(store.get_int(game::keys::save(16)), 1);
        EXPECT_TRUE(store.has(game::keys::saveitm(16)));
        game::forget_level_in_progress(store);
        EXPECT_FALSE(store.has(game::keys::archive_scene));
    }
}

TEST_F(LevelSave, ASaveFromBeforeTheKeyIsTakenAsTheCurrentLevels) {
    // The lists follow the tree from LevelRoot through A and B to C, so the third flag, false, is
    // B's.
    write_file(save_ / "ArchiveFile.Json",
               R"({"sound":false,"activeSelf":[true,true,false,true],"textureName":["","","",""],)"
               R"("buttonEnabled":[],"buttonabled":["A","C"],"LevelClear":false,)"
               R"("SaveVersion":"1","BundleVersion":0,"OpenNum":0})");
    // There is no archive_scene key here; save3 is the slot that must outlive the first save under
    // the new key.
    write_file(save_ / "prefs.json", R"({"save3":1})");
    start();
    load(level_json());
    EXPECT_FALSE(node("b").active_self());
    // Showing B changes the record, so this click saves and stores the level's name as the key.
    tap("c");
    EXPECT_EQ(prefs().get_string(game::keys::archive_scene), "level");
    EXPECT_EQ(prefs().get_int(game::keys::save(3)), 1);
    EXPECT_EQ(errors(), 0);
}

// What a kill leaves on disk after each write or delete of the writer: the archive (empty when
// missing) and the level key ("-" when missing).
struct DiskState {
    // Missing and empty look the same here; the checks skip both, because without an archive the
    // key can't mislabel anything.
    std::string archive;
    std::string key;
};

TEST_F(LevelSave, AKillNeverLeavesOneLevelsArchiveUnderAnothersKey) {
    // Hall's save is on disk, or nothing is (a new game).
    for (bool hall_saved : {true, false}) {
        SCOPED_TRACE(hall_saved ? "hall's save on disk" : "no save");
        std::filesystem::remove_all(save_);
        std::filesystem::create_directories(save_);
        const std::string hall_archive =
            R"({"sound":false,"activeSelf":[true,false],"textureName":["",""],"buttonEnabled":[],)"
            R"("buttonabled":[],"LevelClear":false,"SaveVersion":"1","BundleVersion":0,"OpenNum":0})";
        if (hall_saved) {
            write_file(save_ / "ArchiveFile.Json", hall_archive);
            write_file(save_ / "prefs.json", R"({"archive_scene":"hall","save0":1})");
        }
        start();
        std::vector<DiskState> states;
        rt::FileWriter::Watch watch;
        watch.done = [&](const std::filesystem::path&) {
            // What the next start reads: a commit's journal, once on disk, is finished first.
            auto archive = rt::read_as_started(save_ / "ArchiveFile.Json", save_ / "save.commit");
            auto prefs_bytes = rt::read_as_started(save_ / "prefs.json", save_ / "save.commit");
            auto prefs = nlohmann::json::parse(prefs_bytes.value_or(""), nullptr, false);
            std::string key = "-";
            if (prefs.is_object() && prefs.contains("archive_scene"))
                key = prefs["archive_scene"].template get<std::string>();
            states.push_back({archive.value_or(""), key});
        };
        world_->files().set_watch(watch);
        load(level_json(), "attic");
        tap("a");
        world_->flush();
        ASSERT_FALSE(states.empty());
        for (const DiskState& s : states) {
            SCOPED_TRACE("archive " + s.archive + ", key " + s.key);
            // A missing key takes whatever archive there is as the level's that starts first.
            if (s.archive == hall_archive) {
                EXPECT_EQ(s.key, "hall");
            } else if (!s.archive.empty()) {
                EXPECT_EQ(s.key, "attic");
            }
        }
        EXPECT_EQ(states.back().key, "attic");
        EXPECT_EQ(states.back().archive, archive());
        EXPECT_NE(archive(), hall_archive);
        world_->files().set_watch({});
    }
}

// The component is added in a frame without any click, so the save has to come from the change
// itself.
TEST_F(LevelSave, APictureOrAButtonAddedDuringPlayIsSavedAtTheEndOfItsFrame) {
    resource("mate1/key.png");
    struct Case {
        const char* what;
        std::function<void(rt::Node&, rt::World&)> add;
        std::string saved;  // in the archive after the frame
    };
    const Case cases[] = {
        {"a button", [](rt::Node& b, rt::World&) { b.add_component<rt::Button>(); },
         R"("buttonabled":["A","B","C"])"},
        {"a picture",
         [](rt::Node& b, rt::World& w) {
             auto picture = std::make_unique<rt::Image>();
             // The texture is set while the image has no node yet, so adding the component is the
             // one change made to the tree.
             picture->set_texture(w.resources().texture("mate1/key"));
             b.add_component(std::move(picture));
         },
         R"("textureName":["","","key",""])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the second case would start from the first one's archive.
        std::filesystem::remove_all(save_);
        start();
        load(level_json());
        tap("c");
        // Shows that the earlier click did not already write the expected text, which would make
        // the final check pass for nothing.
        ASSERT_EQ(archive().find(c.saved), std::string::npos);
        world_->begin_frame(0.02);
        c.add(node("b"), *world_);
        world_->end_frame();
        EXPECT_NE(archive().find(c.saved), std::string::npos) << archive();
    }
}

// SaveLevelInfo must fail before it touches the record. If it emptied the lists first, the next
// SaveJson would write the level's progress away.
TEST_F(LevelSave, ACaptureThatFindsNoLevelRootLeavesTheRecord) {
    // The root is gone after a first save, or none was configured (with a record in the scene).
    const std::string configured =
        level_json("null", R"({"SaveVersion": "1", "activeSelf": [true], "textureName": ["bg"], )"
                           R"("buttonEnabled": ["A"], "buttonabled": ["C"]})");
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "root destroyed" : "no root configured");
        // The archive of the first pass would otherwise be there for the second level to restore,
        // in place of the record in its scene.
        std::filesystem::remove(save_ / "ArchiveFile.Json");
        start();
        load(destroyed ? level_json() : configured);
        if (destroyed) {
            // The click makes a first save, so the record holds real lists by the time the root
            // goes.
            tap("a");
            node("root").destroy();
            frames(1);
        }
        int errors_before = errors();
        // A copy, not a reference, so it still shows the state before the failed capture.
        game::GameInfo record = archive_control().info;
        // The failure is expected to end inside guarded as one more error line, and the test goes
        // on.
        world_->guarded("test", [&] { archive_control().SaveLevelInfo(); });
        EXPECT_EQ(errors(), errors_before + 1);
        EXPECT_EQ(archive_control().info, record);
        // What the next save writes is the record as it was.
        world_->guarded("test", [&] { archive_control().SaveJson(); });
        EXPECT_EQ(archive(), game::serialise(record));
        if (!destroyed) {
            // The lists given in the scene are still there, so comparing the two records was not a
            // comparison of empty ones.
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
    // One commit: the journal, the archive and the preferences with its check.
    EXPECT_EQ(writes(), first + 3);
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

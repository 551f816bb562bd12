// Bad saved data and bad scene files met by the whole game, as escape-run starts it: each ends
// with the sound behaviour, one error line, and nothing saved lost.

#include <gtest/gtest.h>

#include "app/host/game_host.h"
#include "game_fixture.h"
#include "persistence/GameInfo.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "tests/support/test_dir.h"

using testing_game::read_file;
using testing_game::write_file;

namespace {

namespace fs = std::filesystem;

// A prop to pick up outside the level root, and a level root of four nodes:
// LevelRoot(image bg) -> A(image item10, button: hides B, shows item11), B -> C(button, disabled).
const char* kLevel = R"({"nodes": [
  {"name": "Level", "id": "level", "components": [
     {"type": "LevelControl", "Root": "#root"},
     {"type": "JsonArchiveControl", "prpo": "#bar", "dy": "#park", "props": ["#key"]}]},
  {"name": "UI", "children": [
     {"name": "Bar", "id": "bar"},
     {"name": "Park", "id": "park", "active": false},
     {"name": "Marker", "id": "itm", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "View", "id": "view", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Shelf", "id": "shelf", "children": [
        {"name": "Key", "id": "key", "components": [{"type": "Image", "texture": "mate1/key"}, {"type": "Button"},
           {"type": "Props_button", "savenu": 0, "Fn": true, "pe": ["mate1/key"], "rep": ["mate1/key"],
            "PropsXX": "#view:Image", "Props": "#bar", "itm": "#itm", "sx": "#bar"}]}]}]},
  {"name": "LevelRoot", "id": "root", "components": [{"type": "Image", "texture": "mate1/bg"}], "children": [
     {"name": "A", "id": "a", "components": [{"type": "Image", "texture": "mate1/item10"},
        {"type": "Button", "onClick": [{"target": "#b", "method": "Node.SetActive", "arg": false},
                                       {"target": "#a", "method": "Image.SetTexture", "arg": "mate1/item11"}]}]},
     {"name": "B", "id": "b", "children": [
        {"name": "C", "id": "c", "components": [{"type": "Button", "enabled": false}]}]}]}]})";

class BadData : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data_);
        fs::create_directories(save_);
        for (const char* t : {"key", "bg", "item10", "item11"})
            write_file(data_ / "Resources" / "mate1" / (std::string(t) + ".png"), "png");
        write_file(data_ / "scenes" / "level.json", kLevel);
        write_file(data_ / "scenes" / "other.json",
                   R"({"nodes": [{"name": "Other", "id": "other"}]})");
        write_game_json({});
    }
    // game.json listing the level, a good second scene and `more` scenes.
    void write_game_json(const std::vector<std::string>& more) {
        std::string list = R"("level", "other")";
        for (auto& s : more) list += ", \"" + s + "\"";
        write_file(data_ / "game.json",
                   "{\"scenes\": [" + list + "], \"firstScene\": \"level\", \"settings\": {}}");
    }

    // A new start of the game, as after a kill: only the files carry over.
    void start() {
        if (host_) host_->flush();
        host_.reset();
        app::HostOptions o;
        o.data_dir = data_;
        o.save_dir = save_;
        host_ = std::make_unique<app::GameHost>(std::move(o));
        std::string error;
        ASSERT_TRUE(host_->start(&error)) << error;
        host_->frame(0.02);
    }
    rt::World& world() { return host_->world(); }
    rt::Node& node(const std::string& id) {
        rt::Node* n = world().find_by_id(id);
        if (!n) throw std::runtime_error("no node #" + id);
        return *n;
    }
    void tap(const std::string& id) {
        host_->frame(0.02, [&](rt::World& w) { w.tap(node(id).component<rt::Button>()); });
    }
    std::string texture(const std::string& id) {
        auto* t = node(id).component<rt::Image>().texture();
        return t ? t->name() : "-";
    }
    std::vector<std::string> error_lines() {
        std::vector<std::string> out;
        for (auto& l : world().log().lines())
            if (l.level == rt::LogLevel::error) out.push_back(l.text);
        return out;
    }
    fs::path archive_file() const { return save_ / "ArchiveFile.Json"; }
    fs::path prefs_file() const { return save_ / "prefs.json"; }

    // Progress: the key picked up, then A clicked (B hidden, A shows item11); the files on disk.
    void make_progress() {
        start();
        tap("key");
        tap("a");
        host_->flush();
        archive_ = read_file(archive_file());
        prefs_ = read_file(prefs_file());
        host_.reset();
    }
    // The level as the scene sets it up, and as the saved files have it.
    void expect_scene_state() {
        EXPECT_TRUE(node("b").active_self());
        EXPECT_EQ(texture("a"), "item10");
    }
    void expect_saved_state() {
        EXPECT_FALSE(node("b").active_self());
        EXPECT_EQ(texture("a"), "item11");
    }
    void expect_key_restored(bool restored) {
        EXPECT_EQ(node("key").parent(), restored ? &node("bar") : &node("shelf"));
    }

    rt::test::TestDir dir_{"bad-data"};
    // The game goes before its folders do.
    const fs::path data_ = dir_ / "data", save_ = dir_ / "save";
    std::unique_ptr<app::GameHost> host_;
    std::string archive_, prefs_;
};

TEST_F(BadData, ProgressComesBackWhole) {
    make_progress();
    start();
    expect_saved_state();
    expect_key_restored(true);
    EXPECT_EQ(world().log().error_count(), 0);
}

// Saves from before the slots named their archive restore as they did.
TEST_F(BadData, ASaveWithoutTheArchiveCheckComesBackWhole) {
    make_progress();
    auto prefs = nlohmann::json::parse(prefs_);
    ASSERT_TRUE(prefs.contains("archive_check"));
    prefs.erase("archive_check");
    write_file(prefs_file(), prefs.dump());
    start();
    expect_saved_state();
    expect_key_restored(true);
    EXPECT_EQ(world().log().error_count(), 0);
}

// An archive that does not hold a record: the level starts as the scene sets it up with one
// error line, and its prop slots with it (slots applied beside a tree they were not saved with
// put every later entry on the wrong node); the archive stays as it is until the next click,
// which writes a good pair that the next start restores.
TEST_F(BadData, ArchiveThatCannotBeReadStartsTheLevelAndItsSlotsAfresh) {
    make_progress();
    std::vector<std::pair<std::string, std::string>> cases = {
        {"sound", R"({"sound": 1})"},
        {"activeSelf", R"({"activeSelf": [true, "false"]})"},
        {"activeSelf list", R"({"activeSelf": {"0": true}})"},
        {"textureName", R"({"textureName": ["bg", 3]})"},
        {"buttonEnabled", R"({"buttonEnabled": "C"})"},
        {"buttonabled", R"({"buttonabled": [null]})"},
        {"LevelClear", R"({"LevelClear": "yes"})"},
        {"SaveVersion", R"({"SaveVersion": 1})"},
        {"BundleVersion", R"({"BundleVersion": 0.5})"},
        {"OpenNum", R"({"OpenNum": 2147483648})"},
        {"top level", "[true, true, false, true]"},
        {"garbage", "\x01\xff not json"},
    };
    // Writes cut short, as they would look had the replacement not been atomic.
    for (std::size_t n = 1; n < archive_.size(); n += 7)
        cases.emplace_back("first " + std::to_string(n) + " bytes", archive_.substr(0, n));
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        write_file(archive_file(), text);
        write_file(prefs_file(), prefs_);
        start();
        expect_scene_state();
        expect_key_restored(false);
        auto errors = error_lines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("ArchiveFile.Json", 0), 0u) << errors[0];
        host_->flush();
        EXPECT_EQ(read_file(archive_file()), text);
        EXPECT_EQ(world().prefs().get_int("save0"), 0);

        tap("a");
        host_->flush();
        auto r = game::read_archive(read_file(archive_file()));
        ASSERT_EQ(r.status, game::ArchiveRead::Status::record);
        start();
        expect_saved_state();
        expect_key_restored(false);
        EXPECT_EQ(world().log().error_count(), 0);
    }
}

// A member of the wrong kind reads as 0: that prop stays where the scene put it, every other key
// survives, in memory and in the file, and the file stays where it is.
TEST_F(BadData, PreferenceOfTheWrongKindReadsAsZeroAndKeepsTheOthers) {
    make_progress();
    struct Case {
        const char* name;
        const char* save0;
        int errors;
    };
    for (Case c : {Case{"a string", R"("1")", 0}, Case{"a number with a fraction", "1.0", 1},
                   Case{"a list", "[1]", 1}}) {
        SCOPED_TRACE(c.name);
        auto prefs = nlohmann::json::parse(prefs_);
        ASSERT_EQ(prefs["save0"], 1);
        prefs["save0"] = nlohmann::json::parse(c.save0);
        prefs["level"] = 3;
        const std::string text = prefs.dump();
        write_file(archive_file(), archive_);
        write_file(prefs_file(), text);
        start();
        EXPECT_EQ(world().prefs().get_int("save0"), 0);
        expect_key_restored(false);
        expect_saved_state();
        EXPECT_EQ(world().prefs().get_int("level"), 3);
        EXPECT_EQ(world().prefs().get_string("saveitm0"), "key");
        EXPECT_EQ(world().log().error_count(), c.errors);
        host_->flush();
        EXPECT_EQ(read_file(prefs_file()), text);
        EXPECT_FALSE(fs::exists(save_ / "prefs.json.unreadable"));

        // Picking the prop up again puts a good value in place; every other key is written too.
        tap("key");
        tap("a");
        host_->flush();
        auto after = nlohmann::json::parse(read_file(prefs_file()));
        EXPECT_EQ(after["save0"], 1);
        EXPECT_EQ(after["level"], 3);
        EXPECT_EQ(after["saveitm0"], "key");
    }
}

// The archive is gone (deleted by hand, lost with a folder) but the slots still hold the key as
// picked up: they describe a tree that is not there, so they go with it.
TEST_F(BadData, AMissingArchiveStartsTheLevelAndItsSlotsAfresh) {
    make_progress();
    std::filesystem::remove(archive_file());
    start();
    expect_scene_state();
    expect_key_restored(false);
    auto errors = error_lines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("the prop slots have no ArchiveFile.Json beside them", 0), 0u)
        << errors[0];
    tap("a");
    host_->flush();
    start();
    expect_saved_state();
    expect_key_restored(false);
    EXPECT_EQ(world().log().error_count(), 0);
}

// The archive's slots went with the unreadable preferences: applied against the slots of a new
// game it would show the state of another progress on the wrong nodes. The level starts as the
// scene sets it up; the archive stays on disk until the next click writes a good pair.
TEST_F(BadData, UnreadablePreferenceFileIsMovedAsideAndTheLevelStartsAfresh) {
    make_progress();
    const std::string bad = prefs_.substr(0, prefs_.size() / 2);
    write_file(prefs_file(), bad);
    start();
    expect_scene_state();
    expect_key_restored(false);
    auto errors = error_lines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("prefs.json.unreadable"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1].rfind("ArchiveFile.Json lost its prop slots", 0), 0u) << errors[1];
    EXPECT_EQ(read_file(save_ / "prefs.json.unreadable"), bad);
    host_->flush();
    EXPECT_EQ(read_file(archive_file()), archive_);
    // Restarting before any click still does not apply it.
    start();
    expect_scene_state();
    expect_key_restored(false);
    tap("key");
    tap("a");
    host_->flush();
    start();
    expect_saved_state();
    expect_key_restored(true);
    EXPECT_EQ(world().log().error_count(), 0);
}

// A scene that does not load: the level goes on, saving as before, with one error line.
TEST_F(BadData, SceneThatDoesNotLoadKeepsTheLevelAndItsFiles) {
    const std::string root = R"({"nodes": [{"name": "Root", "id": "r", "components": [)";
    const std::vector<std::pair<std::string, std::string>> scenes = {
        {"truncated", R"({"nodes": [{"name": "Root")"},
        {"empty", ""},
        {"not_an_object", R"([{"name": "Root"}])"},
        {"no_nodes", R"({"roots": []})"},
        {"node_key", R"({"nodes": [{"name": "Root", "colour": 1}]})"},
        {"duplicate_id", R"({"nodes": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})"},
        {"unknown_type", root + R"({"type": "Lampshade"}]}]})"},
        {"unknown_field", root + R"({"type": "LevelControl", "Rot": "#r"}]}]})"},
        {"wrong_value_type", root + R"({"type": "Props_button", "savenu": "0"}]}]})"},
        {"dangling_reference", root + R"({"type": "LevelControl", "Root": "#nowhere"}]}]})"},
        {"unknown_handler",
         root + R"({"type": "Button", "onClick": [{"target": "#r", "method": "Node.Hide"}]}]}]})"},
        {"handler_argument",
         root +
             R"({"type": "Button", "onClick": [{"target": "#r", "method": "Node.SetActive", "arg": "no"}]}]}]})"},
        {"missing_picture", root + R"({"type": "Image", "texture": "mate1/nothing"}]}]})"},
        {"path_out_of_resources", root + R"({"type": "Image", "texture": "../scenes/level"}]}]})"},
    };
    std::vector<std::string> names;
    for (auto& [name, text] : scenes) {
        write_file(data_ / "scenes" / (name + ".json"), text);
        names.push_back(name);
    }
    names.push_back("absent");
    write_game_json(names);
    names.push_back("not_in_game_json");

    make_progress();
    start();
    for (const std::string& name : names) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(name + (background ? " in the background" : ""));
            world().log().clear();
            if (background) {
                auto load = host_->scenes().load_async(name);
                if (load) load->release();
            } else {
                EXPECT_FALSE(host_->scenes().load(name));
            }
            host_->frame(0.02);
            host_->frame(0.02);
            EXPECT_EQ(host_->scenes().active_scene(), "level");
            ASSERT_EQ(world().log().error_count(), 1);
            host_->flush();
            EXPECT_EQ(read_file(archive_file()), archive_);
            EXPECT_EQ(read_file(prefs_file()), prefs_);
            expect_saved_state();
            expect_key_restored(true);
        }
    }
    // The level still saves: A's click, with B shown again, writes the saved state again.
    node("b").set_active(true);
    tap("a");
    host_->flush();
    EXPECT_EQ(read_file(archive_file()), archive_);
    // And a good scene still loads.
    EXPECT_TRUE(host_->scenes().load("other"));
    host_->frame(0.02);
    EXPECT_EQ(host_->scenes().active_scene(), "other");
}

}  // namespace

// Scenes by name from data/game.json: switching at the end of the frame, loads that fail,
// background loads held until released, roots kept across scenes and first-one-wins singletons.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components/button.h"
#include "platform/components/text.h"
#include "platform/game_config.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/sequence.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// "Node.call" lines of every test behaviour, in the order they came.
std::vector<std::string> journal;

// The name is read when the call happens, so the line still names a node that is destroyed later.
// A behaviour without a node is logged under "?".
void note(const Behaviour& b, const std::string& what) {
    journal.push_back((b.node() ? b.node()->name() : std::string("?")) + "." + what);
}

class Counter : public Behaviour {
public:
    int count = 0;  // frames seen, plus 100 a bump
    // Stays at 1 for a node kept across scenes, which shows that a switch does not create it
    // again.
    int creates = 0;
    // Filled from "#other" in scene a. It must read empty once that node has gone with its scene,
    // even when this counter's own node is kept.
    Ref<Node> other;

    void on_create() override {
        ++creates;
        note(*this, "create");
    }
    void on_frame() override {
        ++count;
        note(*this, "frame");
    }
    void on_destroy() override { note(*this, "destroy"); }
    // The step of 100 keeps clicks and frames apart in one number: a rise of 102 is one bump and
    // two frames.
    void Bump() { count += 100; }

    // The scene texts reach these members by the strings given here: "other" as a component key,
    // "Counter.Bump" as a click method. A renamed string has to change in the JSON too.
    static void describe(ClassInfo<Counter>& c) {
        c.field("count", &Counter::count)
            .field("other", &Counter::other)
            .handler("Bump", &Counter::Bump);
    }
};

class Loader : public Behaviour {
public:
    // The line is written before the load is asked for, so "Go.load" precedes everything the
    // switch itself adds to the journal.
    void Load(const std::string& scene) {
        note(*this, "load");
        world_ref().scenes()->load(scene);
    }
    static void describe(ClassInfo<Loader>& c) { c.handler("Load", &Loader::Load); }
};

// Loads its scene in the background from its first activation; Go() releases it 1 s later.
class Transition : public Behaviour {
public:
    std::string scene;
    // Shared with the manager's user side: tests read this handle to poll or release the load.
    // When the node goes unreleased, the handle goes too, and the load with it.
    std::shared_ptr<AsyncLoad> load;

    // Only starts the load. It stays held until Go() or a test calls release() on the handle.
    void on_first_activation() override { load = world_ref().scenes()->load_async(scene); }
    void Go() { start_sequence(release_later(load)); }

    static void describe(ClassInfo<Transition>& c) {
        c.field("scene", &Transition::scene).handler("Go", &Transition::Go);
    }

private:
    // The handle is taken by value because a coroutine keeps its parameters in its own frame. The
    // load therefore stays reachable through the whole wait, whatever becomes of the argument
    // passed in.
    static Sequence release_later(std::shared_ptr<AsyncLoad> load) {
        // At frames of 0.02 s this is 50 frames after the one in which the sequence started.
        co_await wait_seconds(1);
        load->release();
    }
};

// First one wins: a copy in a later scene removes its own node as it is created.
class Solo : public Behaviour {
public:
    // Static, so it outlives a world and a test; SetUp empties it before each test.
    static Ref<Solo> instance;
    int hits = 0;

    // Claims the instance or gives way to it. A Ref reads empty once its target is gone, so a
    // newcomer can claim the place if the earlier holder was destroyed, and not while it lives.
    void on_create() override {
        note(*this, "create");
        if (instance && instance.get() != this) {
            // The copy must leave before the two lines below. Otherwise it would take over the
            // instance and be kept as a second persistent root.
            node()->destroy();
            return;
        }
        instance = this;
        // Without this the first holder would go with its scene, and the copy in the next scene
        // would find the instance empty and win.
        world_ref().keep_across_scenes(*node());
    }
    void on_destroy() override { note(*this, "destroy"); }
    void Hit() { ++hits; }

    static void describe(ClassInfo<Solo>& c) { c.handler("Hit", &Solo::Hit); }
};
Ref<Solo> Solo::instance;

// Counts its instances alive, built into a world's scene or into a held load's (on the loads'
// threads).
class Tally : public Behaviour {
public:
    // Atomic because loads build their nodes on their own threads while the test reads the count
    // on the main one.
    static std::atomic<int> live;
    Tally() { ++live; }
    // A copy is counted as well, since its destructor will subtract one. With the default copy the
    // count would drift below the true number.
    Tally(const Tally& other) : Behaviour(other) { ++live; }
    ~Tally() override { --live; }
    static void describe(ClassInfo<Tally>&) {}
};
std::atomic<int> Tally::live = 0;

// A picture a behaviour shows now and then, as the game's props keep theirs.
class Painter : public Behaviour {
public:
    // A picture named by a plain behaviour field and not by an Image, so a test can check that
    // such pictures are decoded too.
    Texture* alt = nullptr;
    static void describe(ClassInfo<Painter>& c) { c.field("alt", &Painter::alt); }
};

// What it was asked to decode, and on which thread.
class RecordingDecoder : public PictureDecoder {
public:
    // Runs on whichever thread the load uses, hence the lock. Both lists grow together, so
    // calls[i] was made on threads[i].
    void decode(const std::vector<Texture*>& textures) override {
        std::lock_guard lock(mutex);
        calls.push_back(textures);
        threads.push_back(std::this_thread::get_id());
    }
    // Public so that a test's own callback can lock it while reading calls from another thread.
    std::mutex mutex;
    std::vector<std::vector<Texture*>> calls;
    std::vector<std::thread::id> threads;
};

// Replaces a file that exists already. The stream is a temporary, so it is flushed and closed at
// the end of the statement and the bytes are on disk before anything loads them.
void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The order of "scenes" gives the build indices: start is 0, a is 1, solo2 is 8. "firstScene" is
// not the first entry and "fixedStep" is not the default of 0.02, so a value that was ignored
// would show.
constexpr const char* kGame = R"({"scenes": ["start", "a", "b", "c", "bad", "broken", "absent",
  "solo1", "solo2"], "firstScene": "a", "fixedStep": 0.025,
  "settings": {"adAppId": "app-1", "privacyPolicyUrl": "https://example.com/p"}})";

// Clicks find their targets by id. Keeper refers to Other, a separate root, so keeping one and
// losing the other can be checked. Exit starts a background load of c whenever this scene is
// activated, so a test here has that held load beside its own.
constexpr const char* kSceneA = R"({"nodes": [
  {"name": "Keeper", "id": "keeper", "components": [{"type": "Counter", "other": "#other"}],
   "children": [
    {"name": "Lamp", "id": "lamp"},
    {"name": "Label", "id": "label", "components": [{"type": "Text", "text": "on"}]},
    {"name": "Bell", "id": "bell", "components": [{"type": "Button",
      "onClick": [{"target": "#keeper", "method": "Counter.Bump"}]}]}]},
  {"name": "Other", "id": "other", "components": [{"type": "Counter"}]},
  {"name": "Go", "id": "go", "components": [{"type": "Loader"}, {"type": "Button",
    "onClick": [{"target": "#go", "method": "Loader.Load", "arg": "b"}]}]},
  {"name": "Poke", "id": "poke", "components": [{"type": "Button",
    "onClick": [{"target": "#other", "method": "Counter.Bump"}]}]},
  {"name": "Dormant", "id": "dormant"},
  {"name": "Exit", "id": "exit", "components": [{"type": "Transition", "scene": "c"},
    {"type": "Button", "onClick": [{"target": "#exit", "method": "Transition.Go"}]}]}]})";

// Both solo scenes are made from this text and use the same id "music", so the copy in the second
// one meets the kept node under an equal id. Only the room's name differs.
constexpr const char* kSolo = R"({"nodes": [
  {"name": "Music", "id": "music", "components": [{"type": "Solo"}, {"type": "Button",
    "onClick": [{"target": "#music", "method": "Solo.Hit"}]}]},
  {"name": "%s", "id": "room"}]})";

// Puts the room's name in place of the two characters "%s", once. The text must contain the mark:
// replace throws when find gives npos.
std::string solo_scene(const std::string& room) {
    std::string s = kSolo;
    s.replace(s.find("%s"), 2, room);
    return s;
}

// Each test gets its own data folder, registry, world and manager. No scene is loaded by SetUp, so
// a test starts with load_now.
class SceneManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal and Solo::instance are globals. Lines or an instance left by an earlier test
        // in the same process would change what this one sees.
        journal.clear();
        Solo::instance.reset();
        data_ = dir() / "data";
        write_file(data_ / "game.json", kGame);
        write_file(data_ / "Resources" / "pics" / "a.png", "x");
        write_file(data_ / "Resources" / "pics" / "b.png", "x");
        write_file(data_ / "Resources" / "pics" / "c.png", "x");
        scene("start", R"({"nodes": [{"name": "Start", "id": "start"}]})");
        scene("a", kSceneA);
        scene("b", R"({"nodes": [{"name": "B", "id": "b", "components": [{"type": "Counter"}]}]})");
        scene("c", R"({"nodes": [{"name": "C", "id": "c"}]})");
        // Valid JSON that fails only when built, because "Nope" is not registered. "broken" below
        // fails earlier, when parsed, and "absent" gets no file at all, so each kind of failure
        // has a scene.
        scene("bad", R"({"nodes": [{"name": "Root", "components": [{"type": "Nope"}]}]})");
        scene("broken", R"({"nodes": [)");
        scene("solo1", solo_scene("Hall"));
        scene("solo2", solo_scene("Cellar"));
        // The names must match the "type" strings of the scene texts.
        registry_.add<Painter>("Painter");
        registry_.add<Counter>("Counter");
        registry_.add<Loader>("Loader");
        registry_.add<Solo>("Solo");
        registry_.add<Transition>("Transition");
        registry_.add<Tally>("Tally");

        std::string error;
        auto config = load_game_config(data_, &error);
        // A failed assertion ends SetUp here, before the config is dereferenced below.
        ASSERT_TRUE(config) << error;
        WorldConfig c;
        c.resources_dir = data_ / "Resources";
        c.registry = &registry_;
        c.fixed_step = config->fixed_step;
        make_world(c);
        // Takes the world and the registry, so it has to come after make_world.
        scenes_ = std::make_unique<SceneManager>(world(), registry_, *config, data_, true);
    }
    void TearDown() override {
        // The manager was built on the world, so it goes first, before the base fixture's own
        // teardown.
        scenes_.reset();
        WorldTest::TearDown();
    }

    // Also used by tests to replace a scene that SetUp wrote. The name must be one listed in
    // game.json, and the call has to come before the load that should read the new text.
    void scene(const std::string& name, const std::string& text) {
        write_file(data_ / "scenes" / (name + ".json"), text);
    }
    Node* id(const std::string& name) { return world().find_by_id(name); }
    // Throws where a test would assert: ASSERT macros return nothing and cannot be used in a
    // function that returns a reference. GoogleTest reports the exception as a failure of the
    // test. The reference is good until the node's scene goes.
    template <class T>
    T& get(const std::string& name) {
        Node* n = id(name);
        if (!n) throw std::runtime_error("no node #" + name);
        T* t = n->get_component<T>();
        if (!t) throw std::runtime_error("#" + name + " lacks the component");
        return *t;
    }
    // Takes a whole frame of 0.02 s with the click inside it, so active Counters gain their usual
    // 1 on top of what the click does.
    void tap(const std::string& name) {
        world().begin_frame(0.02);
        world().tap(get<Button>(name));
        world().end_frame();
    }
    std::vector<std::string> root_names() {
        std::vector<std::string> out;
        for (Node* r : world().roots()) out.push_back(r->name());
        return out;
    }
    // A missing line gives journal.size(). Searches can be chained by passing one result as the
    // next start: once a line is missing, the later ones give size() too, so checking the last is
    // enough.
    std::size_t journal_index(const std::string& line, std::size_t from = 0) const {
        for (std::size_t i = from; i < journal.size(); ++i)
            if (journal[i] == line) return i;
        return journal.size();
    }

    fs::path data_;
    Registry registry_;
    std::unique_ptr<SceneManager> scenes_;
};

TEST_F(SceneManagerTest, TheActiveSceneAndItsBuildIndexComeFromGameJson) {
    EXPECT_EQ(scenes_->config().first_scene, "a");
    // load_now switches before it returns; no frame is needed for the checks that follow.
    ASSERT_TRUE(scenes_->load_now(scenes_->config().first_scene));
    EXPECT_EQ(scenes_->active_scene(), "a");
    EXPECT_EQ(scenes_->active_build_index(), 1);
    ASSERT_TRUE(scenes_->load_now("start"));
    EXPECT_EQ(scenes_->active_scene(), "start");
    EXPECT_EQ(scenes_->active_build_index(), 0);
    ASSERT_TRUE(scenes_->load_now("c"));
    EXPECT_EQ(scenes_->active_build_index(), 3);
    EXPECT_EQ(root_names(), std::vector<std::string>{"C"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, LoadByNameSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(scenes_->load_now("a"));
    world().frame(0.02);
    // The Ref tells whether the node is still there, which a plain pointer could not.
    Ref<Node> other(id("other"));
    // Drops the lines from creating scene a and from the first frame, so the list below is that of
    // one frame alone.
    journal.clear();

    world().begin_frame(0.02);
    // Asked for between begin_frame and end_frame: the call succeeds at once, yet scene a stays
    // active and whole until end_frame.
    ASSERT_TRUE(scenes_->load("b"));
    EXPECT_EQ(scenes_->active_scene(), "a");
    EXPECT_TRUE(other);
    world().end_frame();

    EXPECT_EQ(scenes_->active_scene(), "b");
    EXPECT_EQ(scenes_->active_build_index(), 2);
    EXPECT_FALSE(other);
    EXPECT_EQ(root_names(), std::vector<std::string>{"B"});
    // The old scene ran the whole frame before it went.
    EXPECT_EQ(journal, (std::vector<std::string>{"Keeper.frame", "Other.frame", "Keeper.destroy",
                                                 "Other.destroy", "B.create"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, ALoadFromAClickSwitchesAfterTheRestOfThatFrame) {
    ASSERT_TRUE(scenes_->load_now("a"));
    world().frame(0.02);
    journal.clear();
    tap("go");
    EXPECT_EQ(scenes_->active_scene(), "b");
    // Each search starts where the one before it ended, so the lines must come in this order: the
    // click's load, the old scene's frame, its destruction, the new scene's creation.
    std::size_t load = journal_index("Go.load");
    std::size_t frame = journal_index("Other.frame", load);
    std::size_t destroy = journal_index("Other.destroy", frame);
    std::size_t create = journal_index("B.create", destroy);
    EXPECT_LT(create, journal.size()) << ::testing::PrintToString(journal);
}

TEST_F(SceneManagerTest, AnUnknownSceneNameLogsOneLineAndTheSceneStays) {
    ASSERT_TRUE(scenes_->load_now("a"));
    // Both ways of loading refuse the name with the same line, so the log holds it twice.
    EXPECT_FALSE(scenes_->load("nope"));
    EXPECT_FALSE(scenes_->load_now("nope"));
    world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "a");
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "no scene named \"nope\" in game.json; the current scene stays",
                            "no scene named \"nope\" in game.json; the current scene stays"}));
    EXPECT_NE(id("other"), nullptr);
}

TEST_F(SceneManagerTest, ASceneThatDoesNotLoadLeavesTheCurrentOneWorking) {
    struct Case {
        std::string scene;
        std::string error;
        // False where the rest of the line is the JSON parser's own wording; then only the start
        // is compared.
        bool exact;
    };
    const Case cases[] = {
        {"bad",
         "scenes/bad.json: /Root: components[0]: unknown type \"Nope\"; the current scene stays",
         true},
        {"broken", "scenes/broken.json: not valid JSON: ", false},
        {"absent", "scenes/absent.json: cannot be read; the current scene stays", true},
    };
    ASSERT_TRUE(scenes_->load_now("a"));
    world().frame(0.02);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The log adds up over cases, so it is emptied to make "one line" mean this case's line.
        world().log().clear();
        int before = get<Counter>("other").count;
        EXPECT_FALSE(scenes_->load(c.scene));
        // A refused load must leave nothing waiting, or the frame below would still try to switch.
        EXPECT_FALSE(world().has_pending_scene());
        world().frame(0.02);

        auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        if (c.exact)
            EXPECT_EQ(lines[0], c.error);
        else
            EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << lines[0];
        EXPECT_EQ(scenes_->active_scene(), "a");
        EXPECT_EQ(get<Counter>("other").count, before + 1);
        tap("poke");
        // The plain frame gave 1; the tap gives 100 from the bump and 1 from its own frame, so 102
        // in all. This shows that clicks and frames both still work after the failure.
        EXPECT_EQ(get<Counter>("other").count, before + 102);
    }
}

TEST_F(SceneManagerTest, ABackgroundLoadIsDoneByTheNextFrameAndWaitsForItsRelease) {
    ASSERT_TRUE(scenes_->load_now("a"));
    auto load = scenes_->load_async("b");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->scene(), "b");
    EXPECT_FALSE(load->is_released());
    // Finishing is separate from switching: after one frame the load is done, but it has not been
    // released and scene a stays.
    world().frame(0.02);
    EXPECT_TRUE(load->is_done());
    EXPECT_FALSE(load->failed());

    // A second of frames: held back all along.
    for (int i = 0; i < 50; ++i) world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "a");
    EXPECT_NE(id("other"), nullptr);

    // Releasing only permits the switch. Neither this call nor begin_frame makes it; end_frame
    // does.
    load->release();
    world().begin_frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "a");
    world().end_frame();
    EXPECT_EQ(scenes_->active_scene(), "b");
    EXPECT_EQ(root_names(), std::vector<std::string>{"B"});
    EXPECT_TRUE(load->is_done());
    // One more frame, to see that a load that has switched does not do so again.
    world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "b");
    EXPECT_TRUE(errors().empty());
}

// A released load waits while the front end says it is busy (making the load's pictures into
// textures), and at most so many frames.
TEST_F(SceneManagerTest, AReleasedLoadWaitsForTheFrontEndsGateAWhileAtMost) {
    // With 3, the gate is busy while frames is 0, 1 and 2 and opens at 3, so the fourth frame
    // switches: min(1 + 3, most) is 4. With 1000 the gate never opens within the loop and the cap
    // decides.
    for (int busy_frames : {3, 1000}) {
        SCOPED_TRACE(busy_frames);
        ASSERT_TRUE(scenes_->load_now("a"));
        int frames = 0;
        scenes_->set_switch_gate([&] { return frames < busy_frames; });
        auto load = scenes_->load_async("b");
        load->release();
        // The limit of 100 ends the loop if the switch never comes, so a broken cap fails the test
        // and does not hang it.
        while (scenes_->active_scene() != "b" && frames < 100) {
            world().frame(0.02);
            ++frames;
        }
        EXPECT_EQ(scenes_->active_scene(), "b");
        // The first frame finds the load done; each busy frame holds it one frame more, up to
        // the most frames a switch waits.
        EXPECT_EQ(frames, std::min(1 + busy_frames, rt::SceneManager::kMostGatedFrames));
        // The gate refers to this pass's local frames, so it must be taken out before the pass
        // ends.
        scenes_->set_switch_gate({});
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, ALoadHandsItsPicturesToTheDecoderOnAThreadOfItsOwn) {
    // A scene of game.json's list, with pictures in it.
    scene("solo1", R"({"nodes": [
      {"name": "P", "components": [{"type": "Image", "texture": "pics/a"},
                                   {"type": "Painter", "alt": "pics/b"}]},
      {"name": "Q", "components": [{"type": "Image", "texture": "pics/a"}]}]})");
    RecordingDecoder decoder;
    // The manager is given a pointer to a local, so the test sets it back to null at its end,
    // before the decoder goes.
    scenes_->set_picture_decoder(&decoder);
    ASSERT_TRUE(scenes_->load_now("c"));
    struct Case {
        const char* how;
        std::string scene;
        bool decoded;
    };
    const Case cases[] = {
        {"at once", "solo1", true},
        {"in the background", "solo1", true},
        {"a file that does not build", "bad", false},
        {"a file that is not JSON", "broken", false},
    };
    // Pointers are compared, so the decoder must get the same Texture objects that the resources
    // hand out for these names. Both lists are sorted because the order is not part of the check.
    std::vector<Texture*> pictures = {world().resources().texture("pics/a"),
                                      world().resources().texture("pics/b")};
    std::sort(pictures.begin(), pictures.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        decoder.calls.clear();
        decoder.threads.clear();
        if (std::string(c.how) == "at once") {
            scenes_->load_now(c.scene);
        } else {
            // The handle is dropped at the end of this statement. A load that has been released
            // goes on without a holder, unlike one that is still held.
            scenes_->load_async(c.scene)->release();
            world().frame(0.02);
        }
        world().frame(0.02);
        if (!c.decoded) {
            EXPECT_TRUE(decoder.calls.empty());
            continue;
        }
        // One call for the whole scene and not one per picture. The file names pics/a twice and
        // pics/b once, and the call carries two textures.
        ASSERT_EQ(decoder.calls.size(), 1u);
        // Every picture the file names, the behaviour's too, once, as the resources hand it out.
        auto got = decoder.calls[0];
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, pictures);
        // Holds for load_now as well: the main thread waits for that load, but the decoding is
        // done elsewhere.
        EXPECT_NE(decoder.threads[0], std::this_thread::get_id());
        EXPECT_EQ(scenes_->active_scene(), "solo1");
        // Back to a scene without pictures, so that being in solo1 after the next case is that
        // case's own doing.
        ASSERT_TRUE(scenes_->load_now("c"));
    }
    scenes_->set_picture_decoder(nullptr);
}

// The front end's start of a loading thread (the window lowers its priority) runs first on each
// background load's own thread, the one that decodes its pictures; never on a load waited for,
// nor on the main thread where loads have no threads.
TEST_F(SceneManagerTest, OnlyABackgroundLoadsOwnThreadIsStartedAsTheFrontEndAsks) {
    scene("solo1",
          R"({"nodes": [{"name": "P", "components": [{"type": "Image", "texture": "pics/a"}]}]})");
    RecordingDecoder decoder;
    scenes_->set_picture_decoder(&decoder);
    std::mutex mutex;
    std::vector<std::thread::id> started;
    // How many decodes had been made when the thread start ran. Zero afterwards means that it ran
    // before the pictures were decoded.
    std::size_t decoded_when_started = 0;
    // Called on the load's thread, so the shared list is locked. The decoder's lock is taken
    // second, and decode() takes no other lock, so the two cannot block each other.
    scenes_->set_loading_thread_start([&] {
        std::lock_guard lock(mutex);
        started.push_back(std::this_thread::get_id());
        std::lock_guard decoding(decoder.mutex);
        decoded_when_started = decoder.calls.size();
    });
    ASSERT_TRUE(scenes_->load_now("solo1"));
    EXPECT_TRUE(started.empty()) << "a load waited for";
    ASSERT_TRUE(scenes_->load_now("c"));
    // Removes the decode made by load_now, so that the one entry checked below belongs to the
    // background load.
    decoder.threads.clear();
    decoder.calls.clear();
    scenes_->load_async("solo1")->release();
    frames(2);
    EXPECT_EQ(scenes_->active_scene(), "solo1");
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(decoder.threads.size(), 1u);
    EXPECT_EQ(started[0], decoder.threads[0]);
    EXPECT_NE(started[0], std::this_thread::get_id());
    EXPECT_EQ(decoded_when_started, 0u) << "first on its thread";

    // From here loads are built on the main thread. The start callback must not run there, so the
    // count stays at the 1 of the threaded load.
    scenes_->set_threaded(false);
    ASSERT_TRUE(scenes_->load_now("c"));
    scenes_->load_async("solo1")->release();
    frames(2);
    EXPECT_EQ(scenes_->active_scene(), "solo1");
    EXPECT_EQ(started.size(), 1u) << "no thread of its own";
    scenes_->set_picture_decoder(nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, WithoutThreadsEachLoadIsBuiltOnTheMainThreadWhenWaitedFor) {
    scene("solo1",
          R"({"nodes": [{"name": "P", "components": [{"type": "Image", "texture": "pics/a"}]}]})");
    RecordingDecoder decoder;
    scenes_->set_picture_decoder(&decoder);
    scenes_->set_threaded(false);
    ASSERT_TRUE(scenes_->load_now("c"));
    for (bool at_once : {true, false}) {
        SCOPED_TRACE(at_once ? "at once" : "in the background");
        decoder.calls.clear();
        decoder.threads.clear();
        if (at_once) {
            ASSERT_TRUE(scenes_->load_now("solo1"));
        } else {
            // Unlike a threaded load, this one has done nothing yet; the frame after the release
            // polls it and so builds it.
            auto load = scenes_->load_async("solo1");
            // Nothing is read before the load is polled.
            EXPECT_TRUE(decoder.calls.empty());
            load->release();
            world().frame(0.02);
        }
        world().frame(0.02);
        EXPECT_EQ(scenes_->active_scene(), "solo1");
        ASSERT_EQ(decoder.threads.size(), 1u);
        // The main thread itself decoded, both for load_now and for the background load.
        EXPECT_EQ(decoder.threads[0], std::this_thread::get_id());
        ASSERT_TRUE(scenes_->load_now("c"));
    }
    // A load never polled is never built, not even as the manager goes.
    decoder.calls.clear();
    // Neither kept, released nor polled. Destroying the manager right after must not finish it;
    // TearDown later resets an empty pointer, which does nothing.
    scenes_->load_async("solo1");
    scenes_.reset();
    EXPECT_TRUE(decoder.calls.empty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, ALoadReleasedOneSecondAfterATapSwitchesAtTheEndOfThatFrame) {
    ASSERT_TRUE(scenes_->load_now("a"));
    world().frame(0.02);
    // Refers into scene a, so it may be used only until the switch to c; the last use is before
    // that frame.
    auto& exit = get<Transition>("exit");
    ASSERT_NE(exit.load, nullptr);
    world().frame(0.02);
    EXPECT_TRUE(exit.load->is_done());

    tap("exit");
    // The loop runs 49 frames, 0.98 s after the tap's frame, so the load must still be held. The
    // next frame makes it 1 s.
    for (int i = 1; i < 50; ++i) world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "a");
    EXPECT_FALSE(exit.load->is_released());
    // The frame in which the second has passed releases the load and ends in the next scene.
    world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "c");
    EXPECT_TRUE(errors().empty());
}

// The load asked for second is released first, so it is the release that picks the scene and not
// the order of starting.
TEST_F(SceneManagerTest, OfTwoHeldLoadsTheReleasedOneSwitches) {
    ASSERT_TRUE(scenes_->load_now("a"));
    auto to_b = scenes_->load_async("b");
    auto to_c = scenes_->load_async("c");
    world().frame(0.02);
    EXPECT_TRUE(to_b->is_done());
    EXPECT_TRUE(to_c->is_done());
    EXPECT_EQ(scenes_->active_scene(), "a");

    to_c->release();
    world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "c");
    // Several frames more, to see that the finished but held load of b does not follow by itself.
    for (int i = 0; i < 5; ++i) world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "c");

    // The other is still held and switches when released.
    to_b->release();
    world().frame(0.02);
    EXPECT_EQ(scenes_->active_scene(), "b");
    EXPECT_TRUE(errors().empty());
}

// A hub with four ways to a large room that are never taken, and one way out that is.
constexpr const char* kHub = R"({"nodes": [
  {"name": "T0", "components": [{"type": "Transition", "scene": "solo2"}]},
  {"name": "T1", "components": [{"type": "Transition", "scene": "solo2"}]},
  {"name": "T2", "components": [{"type": "Transition", "scene": "solo2"}]},
  {"name": "T3", "components": [{"type": "Transition", "scene": "solo2"}]},
  {"name": "Exit", "id": "exit", "components": [{"type": "Transition", "scene": "c"}]}]})";

// A comma goes before each node but the first, as JSON allows none at the end. Each node has one
// Tally, so a built room raises Tally::live by the number given.
std::string tally_room(int nodes) {
    std::string s = R"({"nodes": [)";
    for (int i = 0; i < nodes; ++i)
        s += std::string(i ? "," : "") + R"({"name": "N", "components": [{"type": "Tally"}]})";
    return s + "]}";
}

TEST_F(SceneManagerTest, HeldLoadsNeverReleasedGoWithTheSceneThatHeldThem) {
    constexpr int kRoom = 50;
    scene("solo1", kHub);
    scene("solo2", tally_room(kRoom));
    // The count is static, so it is set to a known start.
    Tally::live = 0;
    // Repeated so that loads left behind would pile up: each visit builds 4 rooms of 50, 200
    // tallies, and all must be gone before the next.
    for (int visit = 1; visit <= 20; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(scenes_->load_now("solo1"));
        world().frame(0.02);
        // Each way holds a room of its own, built and waiting.
        EXPECT_EQ(scenes_->live_loads(), 5u);
        EXPECT_EQ(Tally::live, 4 * kRoom);
        // Only the way to c is released. The four rooms are still held by nodes of the hub, and
        // those go in this switch.
        get<Transition>("exit").load->release();
        world().frame(0.02);
        ASSERT_EQ(scenes_->active_scene(), "c");
        // The counts are taken a frame after the switch, when the old scene's handles have gone
        // and the manager has dropped their loads.
        world().frame(0.02);
        EXPECT_EQ(scenes_->live_loads(), 0u);
        EXPECT_EQ(Tally::live, 0);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, AHeldLoadNotYetBuiltWhenItsHolderGoesIsNeverBuilt) {
    scene("solo1", kHub);
    scene("solo2", tally_room(3));
    Tally::live = 0;
    // Without threads a load is built when polled, here once 5 s have passed.
    scenes_->set_threaded(false);
    // Keeps the loads unbuilt while the hub is left, which takes only a few frames of 0.02 s.
    scenes_->set_background_seconds(5);
    ASSERT_TRUE(scenes_->load_now("solo1"));
    world().frame(0.02);
    EXPECT_EQ(scenes_->live_loads(), 5u);
    ASSERT_TRUE(scenes_->load("c"));
    world().frame(0.02);
    world().frame(0.02);
    EXPECT_EQ(scenes_->live_loads(), 0u);
    // 300 frames are 6 s, past the 5 s at which a load would be built. If any had outlived its
    // holder, its tallies would show here.
    for (int i = 0; i < 300; ++i) world().frame(0.02);
    EXPECT_EQ(Tally::live, 0);
    EXPECT_EQ(scenes_->active_scene(), "c");
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, ABackgroundLoadThatFailsLogsOneLineAndChangesNothing) {
    ASSERT_TRUE(scenes_->load_now("a"));
    struct Case {
        std::string scene;
        std::string error;
        bool failed;  // known to fail before it is released
    };
    // "bad" parses, and its unknown type comes to light only in the switch, so failed() stays
    // false although the scene is refused. The other two fail while being read or looked up.
    const Case cases[] = {
        {"nope", "no scene named \"nope\" in game.json; the background load does nothing", true},
        {"broken", "scenes/broken.json: not valid JSON: ", true},
        {"bad",
         "scenes/bad.json: /Root: components[0]: unknown type \"Nope\"; the current scene stays",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        world().log().clear();
        // Even a name that is not in the list gives a handle, which may be released like any
        // other.
        auto load = scenes_->load_async(c.scene);
        load->release();
        world().frame(0.02);
        world().frame(0.02);
        EXPECT_EQ(load->failed(), c.failed);
        auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << lines[0];
        EXPECT_EQ(scenes_->active_scene(), "a");
        EXPECT_NE(id("other"), nullptr);
    }
}

TEST_F(SceneManagerTest, ARootKeptAcrossScenesKeepsItsStateThroughTwoSwitches) {
    ASSERT_TRUE(scenes_->load_now("a"));
    for (int i = 0; i < 3; ++i) world().frame(0.02);
    Node* keeper = id("keeper");
    Node* dormant = id("dormant");
    ASSERT_NE(keeper, nullptr);
    world().keep_across_scenes(*keeper);
    world().keep_across_scenes(*dormant);
    // Keeping a root covers its children: Lamp was not named, yet it counts as kept.
    EXPECT_TRUE(world().is_kept_across_scenes(*id("lamp")));
    EXPECT_FALSE(world().is_kept_across_scenes(*id("other")));

    auto& counter = get<Counter>("keeper");
    tap("bell");
    id("lamp")->set_active(false);
    get<Text>("label").set_text("kept");
    dormant->set_active(false);
    // Read after the tap, so the bump and that frame are in it already. From here each frame adds
    // 1.
    int count = counter.count;
    // Checked before the switch, so that the empty Ref found later is known to come from it.
    ASSERT_TRUE(counter.other);
    Ref<Node> other(id("other"));
    Ref<Node> go(id("go"));

    for (const char* next : {"b", "c"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(scenes_->load(next));
        world().frame(0.02);
        // The frame that switches counts once for the kept node; being carried over costs no frame
        // and adds none.
        ++count;
        EXPECT_EQ(scenes_->active_scene(), next);

        // Every other node of the first scene went; refs to them read empty.
        EXPECT_FALSE(other);
        EXPECT_FALSE(go);
        EXPECT_FALSE(counter.other);
        EXPECT_EQ(id("other"), nullptr);

        // The same pointers as before, so these are the nodes themselves and not copies built
        // again.
        EXPECT_EQ(id("keeper"), keeper);
        EXPECT_EQ(id("dormant"), dormant);
        EXPECT_EQ(counter.count, count);
        EXPECT_EQ(counter.creates, 1);
        EXPECT_TRUE(keeper->active_self());
        EXPECT_FALSE(dormant->active_self());
        ASSERT_NE(id("lamp"), nullptr);
        EXPECT_FALSE(id("lamp")->active_self());
        EXPECT_EQ(get<Text>("label").text(), "kept");
        EXPECT_EQ(id("lamp")->parent(), keeper);
    }
    // The new scene's root comes first, then the kept ones in the order in which they were kept.
    EXPECT_EQ(root_names(), (std::vector<std::string>{"C", "Keeper", "Dormant"}));
    // journal.size() means that the line was not found. The journal is not cleared in this test,
    // so this covers both switches.
    EXPECT_EQ(journal_index("Keeper.destroy"), journal.size());
    EXPECT_EQ(world().find_node("/Keeper/Label"), id("label"));

    // Its click list still works after the switches.
    tap("bell");
    // 100 from the bump and 1 from the tap's own frame.
    EXPECT_EQ(counter.count, count + 1 + 100);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, ASecondCopyOfAFirstOneWinsSingletonRemovesItself) {
    ASSERT_TRUE(scenes_->load_now("solo1"));
    world().frame(0.02);
    ASSERT_TRUE(Solo::instance);
    // A plain pointer will do, because this Solo is to stay alive through all the switches below.
    Solo* first = Solo::instance.get();
    Node* music = first->node();
    tap("music");
    EXPECT_EQ(first->hits, 1);

    // The second pass returns to the scene the kept node came from; the copy built there must give
    // way as well.
    for (const char* next : {"solo2", "solo1"}) {
        SCOPED_TRACE(next);
        journal.clear();
        ASSERT_TRUE(scenes_->load(next));
        world().frame(0.02);
        EXPECT_EQ(scenes_->active_scene(), next);
        EXPECT_EQ(Solo::instance.get(), first);
        // Both lines are the copy's, created and destroyed within one frame. The kept node adds
        // none.
        EXPECT_EQ(journal, (std::vector<std::string>{"Music.create", "Music.destroy"}));
        // One Music: the kept one, still found by its id.
        std::vector<std::string> names = root_names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "Music"), 1);
        EXPECT_EQ(id("music"), music);
        tap("music");
    }
    // One tap before the loop and one in each of two passes, all received by the first instance.
    EXPECT_EQ(first->hits, 3);
    // Three Solo nodes were created in all, but only the first was kept.
    EXPECT_EQ(world().persistent_roots().size(), 1u);
    EXPECT_TRUE(errors().empty());
}

TEST(SceneGameConfig, ReadsScenesFirstSceneFixedStepAndSettings) {
    TestDir dir("game-config");
    write_file(dir / "game.json", kGame);
    std::string error;
    auto c = load_game_config(dir.path(), &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->scenes.size(), 9u);
    EXPECT_EQ(c->first_scene, "a");
    EXPECT_EQ(c->fixed_step, 0.025);
    EXPECT_EQ(c->build_index("start"), 0);
    EXPECT_EQ(c->build_index("solo2"), 8);
    // A name that is not listed gives -1, and a setting that is not there gives an empty string.
    EXPECT_EQ(c->build_index("nope"), -1);
    EXPECT_EQ(c->setting("adAppId"), "app-1");
    EXPECT_EQ(c->setting("bannerId"), "");

    // With only "scenes" given, the first name listed becomes the first scene and the step is
    // 0.02.
    write_file(dir / "game.json", R"({"scenes": ["x", "y"]})");
    c = load_game_config(dir.path(), &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->first_scene, "x");
    EXPECT_EQ(c->fixed_step, 0.02);
}

TEST(SceneGameConfig, AFileThatDoesNotFitGivesOneLine) {
    TestDir dir("game-config");
    // Whole messages are compared, so a changed wording has to be changed here too. A control
    // character in a name is shown as the text \x1b, which keeps it out of the log as a raw byte.
    // The last text has 1048576 spaces alone, so the characters around them take it over the
    // limit.
    const std::pair<std::string, std::string> cases[] = {
        {"[1]", "game.json: is not a JSON object"},
        {"{",
         "game.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, "
         "column 2: syntax error while parsing object key - unexpected end of input; "
         "expected string literal"},
        {R"({"scenes": "a"})", "game.json: \"scenes\" must be a list of names"},
        {R"({"scenes": [1]})", "game.json: \"scenes\" must be a list of names"},
        {R"({"scenes": []})", "game.json: \"scenes\" is empty"},
        {R"({"scenes": ["a"], "firstScene": "b"})",
         "game.json: \"firstScene\" \"b\" is not in \"scenes\""},
        {R"({"scenes": ["a"], "fixedStep": 0})",
         "game.json: \"fixedStep\" must be a positive number of seconds"},
        {R"({"scenes": ["a"], "settings": {"adAppId": 3}})",
         "game.json: setting \"adAppId\" must be a string"},
        // Each says what is wrong, not only that the file is not an object.
        {R"({"scenes": ["a"], "fixedStep": 1e400})", "game.json: the number 1e400 is out of range"},
        {R"({"scenes": ["a"], "fixedStep": 1e-300})",
         "game.json: \"fixedStep\" 1e-300 is below the least step, 0.001 s"},
        {R"({"scenes": ["a"], "scenes": ["b"]})",
         "game.json: the key \"scenes\" is given twice in one object"},
        {R"({"scenes": ["a", "../../../../outside/evilscene"]})",
         "game.json: scenes[1] \"../../../../outside/evilscene\" is not a scene name: a name of a "
         "file under data/scenes, without \"..\", \"\\\", \":\" or a leading \"/\""},
        {R"({"scenes": ["/tmp/evilscene"]})",
         "game.json: scenes[0] \"/tmp/evilscene\" is not a scene name: a name of a file under "
         "data/scenes, without \"..\", \"\\\", \":\" or a leading \"/\""},
        {"{\"scenes\": [\"a\\u001b[31m\"], \"firstScene\": \"b\"}",
         "game.json: \"firstScene\" \"b\" is not in \"scenes\""},
        {"{\"scenes\": [\"a\"], \"firstScene\": \"\\u001b[31m\"}",
         "game.json: \"firstScene\" \"\\x1b[31m\" is not in \"scenes\""},
        {R"({"scenes": ["a"], "x": )" + std::string(1u << 20, ' ') + "1}",
         "game.json: is larger than 1048576 bytes"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        write_file(dir / "game.json", text);
        std::string error;
        EXPECT_FALSE(load_game_config(dir.path(), &error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    EXPECT_FALSE(load_game_config(dir / "missing", &error));
    // Only the start is compared, since the folder's path follows and differs from run to run.
    EXPECT_EQ(error.rfind("game.json: cannot be read in ", 0), 0u) << error;
    // Not a file at all: an endless device is never read, a folder is not taken for one.
    std::filesystem::remove(dir / "game.json");
    // The link can be made only because the file of the last case was removed above;
    // create_symlink fails on a name in use.
    std::filesystem::create_symlink("/dev/zero", dir / "game.json");
    EXPECT_FALSE(load_game_config(dir.path(), &error));
    EXPECT_EQ(error, "game.json: is not a regular file");
    // Removes the link itself and not the device it points to.
    std::filesystem::remove(dir / "game.json");
    std::filesystem::create_directory(dir / "game.json");
    EXPECT_FALSE(load_game_config(dir.path(), &error));
    EXPECT_EQ(error, "game.json: is a folder, not a file");
}

}  // namespace
}  // namespace rt::test

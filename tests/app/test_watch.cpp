// escape --watch: a room played in the window while its scene file and its picture change under
// it. Each wait runs frames until what it waits for is seen, with a generous cap: a loaded
// machine makes it slower, never wrong.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "app/escape/data_watch.h"
#include "app/escape/file_watch.h"
#include "app/escape/findings_notice.h"
#include "app/escape/options.h"
#include "app/escape/window_app.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"
#include "sdl_fixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using rt::test::TestDir;

// What a wait allows before it gives up: far past what a change takes.
constexpr auto kPatience = std::chrono::seconds(60);

// Reads all the bytes unchanged. A file that cannot be opened gives an empty string, so a caller
// that needs the file checks for that.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites the file in place and makes its directories if needed. The stream is a temporary,
// closed at the end of the statement, so the text has left the program when this returns.
void write_file(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Written beside and moved into place, as many editors save.
void replace_file(const fs::path& file, const std::function<void(const fs::path&)>& write) {
    // wall.png is written as .wall.png.new in the same directory. Staying there keeps the rename
    // on one file system, where it replaces the target in one step: a reader finds the old file or
    // the new one, never half of one.
    fs::path beside = file.parent_path() / ("." + file.filename().string() + ".new");
    write(beside);
    fs::rename(beside, file);
}

// A level of one room with a hum, 640 x 360 pixels in the window (canvas unit x is pixel 320 + x /
// 3): the wall (the picture mate1/wall) fills it, the lamp is on its left, and the switch on its
// right hides the lamp, which the level saves. The edits change the switch's colour, the level's
// root and what follows the switch under it.
std::string room(const std::string& switch_colour = "[0, 0, 1, 1]",
                 const std::string& root = R"("Root": "#root")", const std::string& after = "") {
    // The arguments are pasted into the JSON as they are, so a caller can slip in more than a
    // value: a colour of `[0, 1, 0, 1], "glow": 1` adds a field to the Image. `after` goes behind
    // the switch's closing brace and must start with a comma to add a sibling. Without it the
    // level's tree is four nodes: LevelRoot, Wall, Lamp and Switch.
    return R"({"nodes": [
  {"name": "Hum", "components": [
    {"type": "AudioSource", "clip": "sounds/hum", "loop": true, "playOnStart": true}]},
  {"name": "Level", "id": "level", "components": [
    {"type": "LevelControl", )" +
           root + R"(}, {"type": "JsonArchiveControl"}]},
  {"name": "Canvas", "rect": {"size": [1920, 1080], "scale": [0.009259259, 0.009259259, 0.009259259]},
   "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelRoot", "id": "root", "children": [
      {"name": "Wall", "rect": {"size": [1920, 1080]},
       "components": [{"type": "Image", "texture": "mate1/wall"}]},
      {"name": "Lamp", "id": "lamp", "rect": {"pos": [-480, 0], "size": [300, 300]},
       "components": [{"type": "Image", "color": [1, 1, 0, 1]}]},
      {"name": "Switch", "id": "switch", "rect": {"pos": [480, 0], "size": [300, 300]},
       "components": [{"type": "Image", "color": )" +
           switch_colour + R"(}, {"type": "Button", "onClick": [
         {"target": "#lamp", "method": "Node.SetActive", "arg": false}]}]})" +
           after + R"(]}]}]}
)";
}

// Each test has a directory of its own, which SetUp fills with a small game. open() starts the
// window on it, the test edits the files on disk, and frames_until() runs the loop until the edit
// shows in a pixel, the notice or a counter. open() is left to the test, so that it can change the
// data before the start.
class Watch : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen before open() starts SDL, so that no display or sound device is needed.
        rt::test::use_headless_drivers();
        write_file(dir_ / "data/game.json",
                   R"({"scenes": ["room"], "firstScene": "room", "fixedStep": 0.02})");
        write_file(scene_file(), room());
        rt::test::write_png(dir_ / "data/Resources/mate1/wall.png", 255, 0, 0);
        fs::create_directories(dir_ / "data/Resources/sounds");
        rt::test::write_wav(dir_ / "data/Resources/sounds/hum.wav", 30);
    }

    fs::path scene_file() const { return dir_ / "data/scenes/room.json"; }
    fs::path archive_file() const { return dir_ / "save/ArchiveFile.Json"; }

    // Starts the window with a canvas unit of a third of a pixel, and runs a few frames so that
    // the first scene is up before the test looks at it.
    void open(bool watch = true) {
        EscapeOptions o;
        o.data_dir = dir_ / "data";
        o.save_dir = dir_ / "save";
        o.width = 640;
        o.height = 360;
        o.watch = watch;
        window_ = std::make_unique<WindowApp>(o);
        std::string error;
        ASSERT_TRUE(window_->start(&error)) << error;
        frames(5);
    }
    void TearDown() override {
        // The window goes before SDL_Quit, as what it holds belongs to SDL. Left to the fixture's
        // destructor it would go too late, since that runs after TearDown.
        window_.reset();
        SDL_Quit();
    }

    // Frames as the window runs them, with the pause a frame leaves the other threads.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // update() returns false when the window is to close, which no test here asks for, so
            // that is a failure.
            ASSERT_TRUE(window_->update(1.0 / 60));
            window_->present();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Reads one pixel of the last frame. The surface is the caller's to free.
    rt::Color pixel(int x, int y) {
        SDL_Surface* s = window_->read_frame();
        EXPECT_NE(s, nullptr) << SDL_GetError();
        rt::Color c = rt::surface_pixel(s, x, y);
        SDL_FreeSurface(s);
        return c;
    }
    // Frames until `seen` holds; false when the patience ran out.
    bool frames_until(const std::function<bool()>& seen) {
        auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            // A frame is run before each look, so `seen` is not judged on a frame from before the
            // edit alone. `seen` is also not asked again once it has held.
            frames(1);
            if (seen()) return true;
        }
        return false;
    }
    // A left click at a window pixel, through SDL's events, the frame's hit test and the button.
    void tap(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so the local may go. The frames after it take the
        // event from the queue and draw what the click changed.
        SDL_PushEvent(&e);
        frames(2);
    }
    // Looked up by id at each call, because a reload builds new nodes: a pointer kept from before
    // it would belong to the old room.
    bool lamp_active() { return window_->host().world().find_by_id("lamp")->active_self(); }
    // The findings joined into one text for searching and for failure messages, empty when there
    // are none. Needs the watch option, as watch() is null without it.
    std::string notice() {
        std::string all;
        for (const auto& line : window_->watch()->notice()) all += line + "\n";
        return all;
    }
    // The margins of 0.2 leave room for rounding in drawing and reading back. No colour can pass
    // two of these tests: each asks for a channel above 0.8 that another wants below 0.2.
    static bool is_blue(rt::Color c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; }
    static bool is_green(rt::Color c) { return c.g > 0.8f && c.r < 0.2f && c.b < 0.2f; }
    static bool is_red(rt::Color c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; }
    static bool is_yellow(rt::Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; }
    // The corner of the band the findings are drawn in, over the red wall.
    bool band_shown() {
        // The bare wall has a red of about 1 here and black has 0; a value between 0.1 and 0.6 is
        // the wall seen through the dark band. The test holds only while the wall is red and
        // reaches this corner.
        rt::Color c = pixel(1, 359);
        return c.r < 0.6f && c.r > 0.1f;
    }

    TestDir dir_{"watch"};
    std::unique_ptr<WindowApp> window_;
};

TEST_F(Watch, AnEditedSceneIsShownWithItsSaveRestoredWhereItFits) {
    open();
    ASSERT_NE(window_->watch(), nullptr);
    ASSERT_TRUE(is_yellow(pixel(160, 180))) << "the lamp";
    ASSERT_TRUE(is_blue(pixel(480, 180))) << "the switch";
    // Hides the lamp, so the level now has a state that differs from its scene file. A reload
    // without the restore would bring the lamp back.
    tap(480, 180);
    ASSERT_FALSE(lamp_active());
    ASSERT_TRUE(is_red(pixel(160, 180))) << "the wall where the lamp was";

    // Only the switch's colour differs. Once pixel (480, 180) is green the new room is in play,
    // and the checks after it speak of that room.
    write_file(scene_file(), room("[0, 1, 0, 1]"));
    EXPECT_TRUE(frames_until([&] { return is_green(pixel(480, 180)); }))
        << "the edited switch is drawn";
    EXPECT_FALSE(lamp_active()) << "the tap's save is restored onto the reloaded room";
    EXPECT_TRUE(is_red(pixel(160, 180)));
    EXPECT_TRUE(window_->watch()->notice().empty()) << notice();
    EXPECT_FALSE(band_shown());
    // Kept by reference and read again after the second reload, so this counts on the world and
    // its log outliving a reload.
    const rt::Log& log = window_->host().world().log();
    EXPECT_TRUE(log.contains("--watch: scenes/room.json reloaded"));

    // A node more than the save describes: the restore's rule for a save of a smaller tree.
    write_file(scene_file(), room("[0, 1, 1, 1]", R"("Root": "#root")", R"(, {"name": "Shelf"})"));
    // The switch goes from green to cyan: the blue channel alone, 0 before and 1 after, tells the
    // second edit from the first.
    EXPECT_TRUE(frames_until([&] { return pixel(480, 180).b > 0.8f; }));
    EXPECT_FALSE(lamp_active()) << "the nodes the save describes get their state";
    // Five is the four nodes of room() and the added Shelf.
    EXPECT_TRUE(
        log.contains("ArchiveFile.Json describes 4 nodes, the level has 5: the other "
                     "nodes keep their state from the scene"));
}

// A scene text that must not come into play, and what the findings must say of it.
struct BrokenEdit {
    const char* what;
    std::string text;
    const char* shown;  // part of the line shown
};

TEST_F(Watch, ABrokenEditIsShownAndPlayGoesOnUntilItIsFixed) {
    open();
    // The colours matter: the two texts that are whole JSON have a green switch, so a switch still
    // blue shows that neither was loaded. The second text gets its unknown field through the
    // colour argument, the third has its Root set to null.
    const BrokenEdit cases[] = {
        {"not JSON", R"({"nodes": [)", "scenes/room.json: error: "},
        {"a field the class lacks", room(R"([0, 1, 0, 1], "glow": 1)"),
         "scenes/room.json: /Canvas/LevelRoot/Switch: Image.glow: error: "},
        {"loads, but breaks a lint rule", room("[0, 1, 0, 1]", R"("Root": null)"),
         "scenes/room.json: /Level: LevelControl.Root: error: is not set"},
    };
    // Waiting for the lint counter to pass its last value ties each finding to its own edit.
    // Waiting for a notice would end at once from the second case on, with the text of the case
    // before still up.
    int lints = window_->watch()->lints();
    for (const auto& c : cases) {
        write_file(scene_file(), c.text);
        ASSERT_TRUE(frames_until([&] { return window_->watch()->lints() > lints; })) << c.what;
        lints = window_->watch()->lints();
        EXPECT_NE(notice().find(c.shown), std::string::npos) << c.what << ":\n" << notice();
        EXPECT_TRUE(band_shown()) << c.what;
        EXPECT_TRUE(is_blue(pixel(480, 180))) << c.what << ": the room in play stays";
    }
    EXPECT_EQ(window_->watch()->reloads(), 0);
    // The game plays on under the findings, and saves what it did.
    auto frame = window_->host().world().time().frame;
    // The same click as in a sound room: it hides the lamp while the findings are up, which gives
    // the save something to hold.
    tap(480, 180);
    EXPECT_GT(window_->host().world().time().frame, frame);
    EXPECT_FALSE(lamp_active());
    // Makes the save reach the disk, where it is read back; the text is kept to compare with after
    // the reload.
    window_->host().flush();
    auto saved = read_file(archive_file());
    ASSERT_FALSE(saved.empty());

    write_file(scene_file(), room("[0, 1, 0, 1]"));
    // Two waits, as the findings going away and the new room being drawn need not fall in the same
    // frame.
    EXPECT_TRUE(frames_until([&] { return window_->watch()->notice().empty(); })) << notice();
    EXPECT_TRUE(frames_until([&] { return is_green(pixel(480, 180)); }));
    EXPECT_FALSE(band_shown());
    EXPECT_FALSE(lamp_active()) << "the save made under the findings is restored";
    // Flushed again so that anything the reload had changed in the save would be in the file by
    // now and show as a difference.
    window_->host().flush();
    EXPECT_EQ(read_file(archive_file()), saved) << "the reload leaves the save as it was";
}

TEST_F(Watch, AChangedPictureIsDrawnAnewAndABrokenOneKeepsTheOld) {
    open();
    // Pixel (40, 40) is canvas point (-840, 420): wall only, clear of the lamp, the switch and the
    // band at the bottom.
    ASSERT_TRUE(is_red(pixel(40, 40)));
    fs::path wall = dir_ / "data/Resources/mate1/wall.png";
    // Only the picture's file changes here, not the scene's, so the blue wall comes from the new
    // picture being taken up in the room already in play.
    replace_file(wall, [](const fs::path& f) { rt::test::write_png(f, 0, 0, 255); });
    EXPECT_TRUE(frames_until([&] { return is_blue(pixel(40, 40)); }));

    replace_file(wall, [](const fs::path& f) { write_file(f, "not a picture"); });
    // The notice is waited for, not the pixel: a broken picture leaves the pixel as it was, so
    // there would be nothing to see there.
    EXPECT_TRUE(frames_until([&] { return !window_->watch()->notice().empty(); }));
    EXPECT_NE(notice().find("Resources/mate1/wall.png: error: "), std::string::npos) << notice();
    EXPECT_NE(notice().find("the old one stays"), std::string::npos) << notice();
    EXPECT_TRUE(is_blue(pixel(40, 40))) << "the old picture stays";

    // Green is neither the first wall nor the second, so it can only come from this last file. The
    // notice has to be gone with it.
    replace_file(wall, [](const fs::path& f) { rt::test::write_png(f, 0, 255, 0); });
    EXPECT_TRUE(frames_until([&] { return is_green(pixel(40, 40)); }));
    EXPECT_TRUE(window_->watch()->notice().empty()) << notice();
}

TEST_F(Watch, AChangedSoundIsDecodedAgainAndABrokenOneKeepsTheOld) {
    open();
    // The hum has been asked for: once the device is open, the next frame decodes it.
    ASSERT_TRUE(window_->audio().is_open());
    frames(1);
    const rt::Log& log = window_->host().world().log();
    fs::path hum = dir_ / "data/Resources/sounds/hum.wav";
    // Written with 20 where SetUp wrote 30, so the file's content does change.
    replace_file(hum, [](const fs::path& f) { rt::test::write_wav(f, 20); });
    // A sound leaves nothing on the screen, so the reload counter is what shows it was decoded
    // again.
    EXPECT_TRUE(frames_until([&] { return window_->watch()->reloads() == 1; }));
    EXPECT_TRUE(log.contains("--watch: Resources/sounds/hum.wav reloaded"));

    replace_file(hum, [](const fs::path& f) { write_file(f, "no sound"); });
    EXPECT_TRUE(frames_until([&] { return !window_->watch()->notice().empty(); }));
    EXPECT_NE(notice().find("Resources/sounds/hum.wav: error: cannot decode the sound"),
              std::string::npos)
        << notice();
    // Still one: a sound that cannot be decoded does not count as a reload.
    EXPECT_EQ(window_->watch()->reloads(), 1);
}

TEST_F(Watch, APictureAddedSinceTheStartIsShownAsWhyTheSceneStays) {
    open();
    // The lint's index has it; the game's, made at the start, does not.
    rt::test::write_png(dir_ / "data/Resources/mate1/new.png", 0, 0, 255);
    std::string scene = room();
    // 10 is the length of "mate1/wall". The first match is the Image's texture, the only place
    // room() has that text.
    scene.replace(scene.find("mate1/wall"), 10, "mate1/new");
    write_file(scene_file(), scene);
    EXPECT_TRUE(frames_until([&] { return !window_->watch()->notice().empty(); }));
    EXPECT_NE(notice().find("no texture resource \"mate1/new\""), std::string::npos) << notice();
    EXPECT_NE(notice().find("the scene in play stays"), std::string::npos) << notice();
    // The lint passes this scene but the load does not, so the old room with its red wall must be
    // kept and the reason shown.
    EXPECT_TRUE(is_red(pixel(40, 40)));
    EXPECT_TRUE(band_shown());
    EXPECT_EQ(window_->watch()->reloads(), 0);
}

TEST_F(Watch, ASceneLeftIsStillFollowedAndReadAfreshWhenLoadedAgain) {
    // Replaces the game.json from SetUp before open() reads it, so that there is a second scene to
    // go to.
    write_file(dir_ / "data/game.json",
               R"({"scenes": ["room", "hall"], "firstScene": "room", "fixedStep": 0.02})");
    write_file(dir_ / "data/scenes/hall.json", R"({"nodes": [{"name": "Hall"}]})");
    open();
    auto& scenes = window_->host().scenes();
    // Leaves the room, which was loaded and so is followed from here on, for a scene that does not
    // use its file.
    ASSERT_TRUE(scenes.load_now("hall"));
    frames(1);

    // Broken while the hall is in play: the finding must still come, though the room is not on the
    // screen.
    write_file(scene_file(), room(R"([0, 1, 0, 1], "glow": 1)"));
    EXPECT_TRUE(frames_until([&] { return !window_->watch()->notice().empty(); }));
    EXPECT_NE(notice().find("scenes/room.json: /Canvas/LevelRoot/Switch: Image.glow: error: "),
              std::string::npos)
        << notice();
    write_file(scene_file(), room("[0, 1, 0, 1]"));
    EXPECT_TRUE(frames_until([&] { return window_->watch()->notice().empty(); })) << notice();
    EXPECT_EQ(scenes.active_scene(), "hall") << "only the scene in play is reloaded";
    // Neither edit counts as a reload, since the room was not in play for either of them.
    EXPECT_EQ(window_->watch()->reloads(), 0);

    // Loading the room again reads its file anew: the switch is green, not the blue of the first
    // load.
    ASSERT_TRUE(scenes.load_now("room"));
    frames(1);
    EXPECT_TRUE(is_green(pixel(480, 180))) << "the room as its file is now";
}

TEST_F(Watch, AnEditedPieceReloadsTheSceneBuiltFromIt) {
    // The room with its switch kept in a piece of its own.
    const std::string end = R"("arg": false}]}]})";
    // Gives the start and length of the Switch node in a scene text. `end` closes its click
    // handler, button, components and the node itself, so the cut takes the node whole and leaves
    // the brackets around it in balance.
    auto span = [&](const std::string& text) {
        auto from = text.find(R"({"name": "Switch")");
        return std::pair(from, text.find(end, from) + end.size() - from);
    };
    // Builds a piece from the same text as the room, so that the switch in the piece is the one
    // the scene would have had, but for its colour.
    auto piece = [&](const std::string& colour) {
        std::string text = room(colour);
        auto [from, size] = span(text);
        return R"({"nodes": [)" + text.substr(from, size) + "]}";
    };
    std::string scene = room();
    auto [from, size] = span(scene);
    write_file(dir_ / "data/pieces/switch.json", piece("[0, 0, 1, 1]"));
    // The node is cut out and the reference put in its place, using the span found in the
    // unchanged text. The piece is already on disk, so the window finds both when it starts.
    write_file(scene_file(), scene.replace(from, size, R"({"piece": "pieces/switch.json"})"));
    open();
    ASSERT_TRUE(is_blue(pixel(480, 180))) << "the switch from its piece";

    replace_file(dir_ / "data/pieces/switch.json",
                 [&](const fs::path& f) { write_file(f, piece("[0, 1, 0, 1]")); });
    EXPECT_TRUE(frames_until([&] { return is_green(pixel(480, 180)); }))
        << "the edited piece is drawn";
    EXPECT_TRUE(window_->host().world().log().contains("--watch: pieces/switch.json reloaded"));

    // A piece broken by an edit leaves the room as it was, one line shown, until it is fixed.
    write_file(dir_ / "data/pieces/switch.json", piece(R"([1, 0, 1, 1], "glow": 1)"));
    EXPECT_TRUE(frames_until([&] { return !window_->watch()->notice().empty(); }));
    // The finding names the piece and also the node's path in the scene built from it.
    EXPECT_NE(notice().find("piece pieces/switch.json: /Canvas/LevelRoot/Switch: Image.glow: "),
              std::string::npos)
        << notice();
    EXPECT_TRUE(is_green(pixel(480, 180)));
    write_file(dir_ / "data/pieces/switch.json", piece("[0, 0, 1, 1]"));
    // Blue is neither the green in play nor the magenta of the broken piece, so it shows that the
    // mended piece was loaded.
    EXPECT_TRUE(frames_until([&] { return is_blue(pixel(480, 180)); })) << notice();
    EXPECT_TRUE(window_->watch()->notice().empty()) << notice();
}

TEST_F(Watch, WithoutTheOptionNothingIsWatched) {
    // The same start without the flag: watch() is then null, which is what the other tests rely on
    // it not being.
    open(false);
    EXPECT_EQ(window_->watch(), nullptr);
}

TEST(EscapeOptions, WatchIsAFlagThatHelpNames) {
    std::vector<std::string> args = {"escape", "--watch"};
    // The pointers lead into the strings of `args`, which therefore must not change while argv is
    // in use.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    auto o = parse_escape_options(2, argv.data(), &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->watch);
    // With a count of 1 the parser sees only the program's name, so this reads the default from
    // the same argv.
    EXPECT_FALSE(parse_escape_options(1, argv.data(), &error)->watch);
    EXPECT_NE(escape_usage().find("--watch"), std::string::npos);
}

TEST(FileWatch, TellsFollowedFilesWrittenOrMovedIntoPlaceOnce) {
    TestDir dir("filewatch");
    FileWatch watch;
    std::string error;
    ASSERT_TRUE(watch.start(&error)) << error;
    fs::path a = dir / "a.json", b = dir / "b.json", other = dir / "other.json";
    write_file(a, "1");
    ASSERT_TRUE(watch.follow(a, &error)) << error;
    // b.json does not exist yet and can be followed all the same, because its directory does. The
    // write to a.json before it was followed is not reported.
    ASSERT_TRUE(watch.follow(b, &error)) << error;
    EXPECT_TRUE(watch.changed().empty());
    write_file(a, "2");
    write_file(a, "3");
    replace_file(b, [](const fs::path& f) { write_file(f, "4"); });
    write_file(other, "5");
    // Takes in all the writes at once: a.json appears once though written twice, and b.json though
    // it was moved into place. other.json and the temporary .b.json.new are not followed and stay
    // out.
    auto changed = watch.changed();
    EXPECT_EQ(changed, (std::vector<fs::path>{a, b}));
    // Asking hands the changes over, so a second call with no write between has none to tell.
    EXPECT_TRUE(watch.changed().empty());

    // Here the directory itself is missing, so the file cannot be followed, and the error names
    // the directory.
    EXPECT_FALSE(watch.follow(dir / "none/c.json", &error));
    EXPECT_NE(error.find("cannot watch " + (dir / "none").string() + ": "), std::string::npos)
        << error;
}

TEST(FindingsNotice, LongLinesBreakAtABlank) {
    const std::vector<std::string> lines = {"short", "scenes/a.json: /Root: error: too long here",
                                            std::string(25, 'x')};
    // At 20 columns "scenes/a.json:" is 14 long and would be 21 with "/Root:", so the row ends
    // there, and the blank at the break is dropped. The 25 x's have no blank to break at and are
    // cut at 20, leaving 5.
    EXPECT_EQ(finding_rows(lines, 20),
              (std::vector<std::string>{"short", "scenes/a.json:", "/Root: error: too", "long here",
                                        std::string(20, 'x'), std::string(5, 'x')}));
}

}  // namespace
}  // namespace app

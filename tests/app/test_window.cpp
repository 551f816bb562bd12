// The escape front end as a whole: its command line, and the first room of the game in a window
// under the offscreen driver, saved with --screenshot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/escape/options.h"
#include "app/escape/window_app.h"
#include "sdl_fixture.h"

namespace app {
namespace {

// The strings in args own the characters argv points at. Taking args by value gives data()
// writable characters, which the char** parameter needs, and keeps them alive until
// parse_escape_options returns.
std::optional<EscapeOptions> parse(std::vector<std::string> args, std::string* error) {
    // Slot 0 holds the program name, as in a real main. It goes in before any pointer is taken,
    // because a later insert would move the strings and leave argv dangling.
    args.insert(args.begin(), "escape");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parse_escape_options(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(EscapeOptions, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--data", "d", "--save-dir", "s", "--scene", "room", "--size", "2340x1080",
                    "--font", "f.ttf", "--screenshot", "shot.png", "--after", "2.5"},
                   &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->data_dir, "d");
    EXPECT_EQ(o->save_dir, "s");
    EXPECT_EQ(o->scene, "room");
    EXPECT_EQ(o->width, 2340);
    EXPECT_EQ(o->height, 1080);
    EXPECT_EQ(o->font, "f.ttf");
    EXPECT_EQ(o->screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(o->after, 2.5);
    // With no options argv holds just the program name, so the values below are the built-in
    // defaults.
    auto defaults = parse({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 1280);
    EXPECT_EQ(defaults->height, 720);
    EXPECT_EQ(defaults->font, kDefaultFont);
}

// Each message names the option and quotes the value as typed. "10x10" has the right form and is
// still refused, so the check covers the size itself as well as the syntax.
TEST(EscapeOptions, RefusesBadValuesWithOneLine) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--size", "1280"}, "bad value \"1280\" for --size"},
        {{"--size", "1280x"}, "bad value \"1280x\" for --size"},
        {{"--size", "10x10"}, "bad value \"10x10\" for --size"},
        {{"--after", "-1"}, "bad value \"-1\" for --after"},
        {{"--after", "soon"}, "bad value \"soon\" for --after"},
        {{"--data"}, "--data needs a value"},
        {{"--screenshot", ""}, "bad value \"\" for --screenshot"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
    };
    for (const auto& [args, message] : cases) {
        // A fresh string for each case keeps the message of an earlier case from passing for this
        // one.
        std::string error;
        EXPECT_FALSE(parse(args, &error));
        EXPECT_EQ(error, message);
    }
}

TEST(EscapeOptions, HelpIsAskedForAndListsEveryOption) {
    std::string error;
    for (const char* flag : {"--help", "-h"}) {
        // The flag comes after a valid option, so help has to be noticed in the middle of a
        // command line and still give a result instead of an error.
        auto o = parse({"--scene", "room", flag}, &error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->help) << flag;
    }
    EXPECT_FALSE(parse({}, &error)->help);
    const std::string usage = escape_usage();
    for (const char* option : {"--data DIR", "--save-dir DIR", "--scene NAME", "--size WxH",
                               "--font FILE", "--screenshot FILE.png", "--after SECONDS"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(EscapeWindow, ScreenshotShowsTheFirstRoom) {
    rt::test::use_headless_drivers();
    rt::test::TestDir dir("window");
    EscapeOptions o;
    o.data_dir = ESCAPE_DATA_DIR;
    o.save_dir = dir / "save";
    o.scene = "level1";
    o.width = 640;
    o.height = 360;
    o.screenshot = dir / "room.png";
    o.after = 0.05;
    {
        // The inner scope destroys the window before the test starts SDL for itself and reads the
        // saved picture.
        WindowApp window(o);
        std::string error;
        ASSERT_TRUE(window.start(&error)) << error;
        EXPECT_EQ(window.run(), 0);
    }
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* shot = IMG_Load(o.screenshot.string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // The format of a loaded PNG depends on the file, so the picture is converted to one fixed
    // format before its pixels are read.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 640);
    EXPECT_EQ(argb->h, 360);
    // Canvas (x, y) is pixel (320 + x / 3, 180 - y / 3): the blue wall high on the left, the
    // wooden door below it, and the dark inventory bar on the right.
    rt::Color wall = rt::surface_pixel(argb, 120, 53);
    // Pixel (120, 53) is canvas (-600, 381), since (120 - 320) * 3 = -600 and (180 - 53) * 3 =
    // 381. Comparing channels instead of exact colours leaves room for scaling and shading.
    EXPECT_GT(wall.b, wall.r) << "wall";
    rt::Color door = rt::surface_pixel(argb, 180, 247);
    // Pixel (180, 247) is canvas (-420, -201); brown needs clearly more red than blue, hence the
    // margin.
    EXPECT_GT(door.r, door.b + 0.1f) << "door";
    rt::Color bar = rt::surface_pixel(argb, 603, 280);
    // Pixel (603, 280) is canvas (849, -300), and the sum of the three channels stands for
    // darkness.
    EXPECT_LT(bar.r + bar.g + bar.b, 0.6f) << "bar";
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    SDL_Quit();
}

}  // namespace
}  // namespace app

// The game's screen inside the window: the whole window in landscape, a letterboxed band of the
// turned phone's shape when the window stands upright; world points and pixels map both ways.

#include <gtest/gtest.h>

#include "platform/backends/common/view.h"
#include "platform/components/image.h"
#include "sdl_fixture.h"

namespace rt {
namespace {

TEST(View, PortraitWindowsShowTheLandscapeScreenLetterboxed) {
    struct Case {
        float w, h;
        Vec2 origin, size;
    };
    const Case cases[] = {
        {1280, 720, {0, 0}, {1280, 720}},     {2340, 1080, {0, 0}, {2340, 1080}},
        {800, 800, {0, 0}, {800, 800}},       {1080, 2340, {0, 920.769226f}, {1080, 498.461548f}},
        {720, 1280, {0, 437.5f}, {720, 405}},
    };
    for (const Case& c : cases) {
        Screen s = Screen::in_window(c.w, c.h);
        EXPECT_FLOAT_EQ(s.origin.x, c.origin.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.origin.y, c.origin.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.size.x, c.size.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.size.y, c.size.y) << c.w << "x" << c.h;
    }
}

class LetterboxTest : public test::SdlTest {};

TEST_F(LetterboxTest, MapsTheBandBothWaysAndDrawsNothingBesideIt) {
    make_world();
    // A red picture far larger than the screen: only the band shows it.
    auto big = std::make_unique<Node>("Big");
    big->rect().size = {6000, 6000};
    big->add_component<SpriteImage>()->set_color({1, 0, 0, 1});
    add_canvas().add_child(std::move(big));

    View v = View::of(*world_, 720, 1280);
    // 10 world units across the band's 405 pixels; the origin in its middle.
    EXPECT_FLOAT_EQ(v.pixels_per_unit(), 40.5f);
    Vec2 middle = v.to_pixels({0, 0});
    EXPECT_FLOAT_EQ(middle.x, 360);
    EXPECT_FLOAT_EQ(middle.y, 640);
    Vec2 back = v.to_world(v.to_pixels({3.5f, -2.25f}));
    EXPECT_NEAR(back.x, 3.5f, 1e-5);
    EXPECT_NEAR(back.y, -2.25f, 1e-5);
    EXPECT_TRUE(v.on_screen({10, 500}));
    EXPECT_FALSE(v.on_screen({10, 200}));

    SDL_Surface* shot = render(720, 1280);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(surface_pixel(shot, 360, 640).r, 0.9f) << "inside the band";
    EXPECT_GT(surface_pixel(shot, 5, 440).r, 0.9f) << "the band's top row";
    EXPECT_LT(surface_pixel(shot, 360, 430).r, 0.1f) << "the bar above";
    EXPECT_LT(surface_pixel(shot, 360, 850).r, 0.1f) << "the bar below";
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace rt

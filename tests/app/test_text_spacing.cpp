// The game's letter spacing as the window draws it: the scene's label through the SDL renderer,
// under the offscreen driver (see test_render.cpp for the pixel scale: 3 label units a pixel).

#include "sdl_fixture.h"

#include "ui/TextSpacing.h"

namespace rt::test {
namespace {

class SpacedLabel : public SdlTest {
protected:
    // The ink columns of the fixture's label with that letter spacing.
    std::pair<int, int> draw(float spacing) {
        World& world = make_world();
        add_label(
            [spacing](Node& n) { n.add_component<game::TextSpacing>()->_textSpacing = spacing; });
        world.frame(0.02);
        SDL_Surface* s = render(640, 360);
        auto cols = ink_columns(s, 130, 230);
        SDL_FreeSurface(s);
        return cols;
    }
};

TEST_F(SpacedLabel, TheSecondLetterMovesByTheSpacingOnScreen) {
    if (!font()) GTEST_SKIP() << "no font at " << app::kDefaultFont;
    auto [left0, right0] = draw(0);
    auto [left1, right1] = draw(150);
    ASSERT_GE(left0, 0) << "the label left no ink";
    ASSERT_GE(left1, 0);
    // 150 label units are 50 pixels.
    EXPECT_NEAR((right1 - left1) - (right0 - left0), 50, 3);
}

}  // namespace
}  // namespace rt::test

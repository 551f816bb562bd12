// Pixels of small scenes drawn off-screen at 640 x 360: 36 pixels per world unit, so a canvas
// unit (1/108 of a world unit) is a third of a pixel and canvas (x, y) is pixel
// (320 + x / 3, 180 - y / 3).

#include <algorithm>

#include "sdl_fixture.h"

#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/resources.h"

namespace rt::test {
namespace {

// The frame size that the pixel positions below are worked out for; a change here moves each
// expected point.
constexpr int kW = 640, kH = 360;

// The tolerance of 0.02 is about five steps of an 8-bit channel, so a grey of 128 (128 / 255 =
// 0.502) passes as 0.5. Alpha is not compared. The checks are non-fatal, so the caller still
// reaches its SDL_FreeSurface after a mismatch.
void expect_colour(SDL_Surface* s, int x, int y, Color want, const std::string& what) {
    Color got = surface_pixel(s, x, y);
    EXPECT_NEAR(got.r, want.r, 0.02) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 0.02) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 0.02) << what << " at " << x << "," << y;
}

// Hands the node over to the parent and returns a reference to it in the tree, so tests can go on
// to turn, scale or hide it before rendering. Calls on the same parent set the sibling order, and
// with it what is drawn on top. A null texture leaves a plain rectangle of the tint.
Node& add_picture(Node& parent, const std::string& name, Vec3 pos, Vec2 size, Color tint,
                  Texture* texture = nullptr) {
    auto n = std::make_unique<Node>(name);
    n->rect().pos = pos;
    n->rect().size = size;
    auto* image = n->add_component<Image>();
    image->set_color(tint);
    image->set_texture(texture);
    return *parent.add_child(std::move(n));
}

constexpr Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// `seen` is the colour on screen after blending over the black background, not the bare product of
// texture and tint.
struct TintCase {
    const char* texture;  // "" for none
    Color tint;
    Color seen;
};

class Tint : public SdlTest {};

TEST_F(Tint, PictureShowsItsTextureTimesItsTint) {
    write_png(dir() / "Resources/pics/white.png", 255, 255, 255);
    write_png(dir() / "Resources/pics/grey.png", 128, 128, 128);
    const TintCase cases[] = {
        {"pics/white", kRed, kRed},
        {"pics/white", {0, 1, 0, 0.5f}, {0, 0.5f, 0, 1}},
        {"pics/grey", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"pics/grey", {1, 0, 1, 1}, {0.5f, 0, 0.5f, 1}},
        {"", kBlue, kBlue},
        {"pics/white", {1, 1, 1, 0}, kBlack},
    };
    for (const auto& c : cases) {
        World& world = make_world();
        Texture* t = *c.texture ? world.resources().texture(c.texture) : nullptr;
        // 300 canvas units are 100 pixels, so the picture spans columns 270 to 370; the centre is
        // inside it and column 380, checked below, is outside.
        add_picture(add_canvas(), "Pic", {0, 0, 0}, {300, 300}, c.tint, t);
        SDL_Surface* s = render(kW, kH);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        std::string what = std::string("texture \"") + c.texture + "\"";
        expect_colour(s, 320, 180, c.seen, what);
        expect_colour(s, 320 + 60, 180, kBlack, what + ", outside");
        SDL_FreeSurface(s);
        // Width is checked only where there is a texture and the tint lets it show; the fully
        // transparent case makes no demand on whether the texture was loaded.
        if (t && c.tint.a > 0) {
            EXPECT_EQ(t->width, 8) << "the size of a drawn texture is filled in";
        }
    }
}

// `inside` and `outside` are pixels that must be red and black. Rotation is in degrees.
struct ShapeCase {
    const char* what;
    Vec3 pos;
    Vec2 size;
    float rotation;
    Vec3 scale;
    std::vector<std::pair<int, int>> inside, outside;
};

class Shape : public SdlTest {};

// Each outside point is one that would be red if the property under test were ignored or
// misapplied. The 600 x 60 bar covers 200 x 20 pixels, so (400, 180) is on it and (320, 100) is
// not; turned by 90 degrees the two swap. The 60-unit square reaches column 330 unscaled and 340
// at scale 2, so 336 is red only when the scale is applied. A scale of -1 must still draw the
// square, at its usual size.
TEST_F(Shape, RectIsPlacedByCentreSizeRotationAndScale) {
    const ShapeCase cases[] = {
        {"moved right", {300, 0, 0}, {120, 120}, 0, {1, 1, 1}, {{420, 180}}, {{320, 180}}},
        {"moved up", {0, 300, 0}, {120, 120}, 0, {1, 1, 1}, {{320, 80}}, {{320, 180}}},
        {"a wide bar", {0, 0, 0}, {600, 60}, 0, {1, 1, 1}, {{400, 180}}, {{320, 100}}},
        {"turned upright", {0, 0, 0}, {600, 60}, 90, {1, 1, 1}, {{320, 100}}, {{400, 180}}},
        {"scaled twice", {0, 0, 0}, {60, 60}, 0, {2, 2, 1}, {{336, 180}}, {{350, 180}}},
        {"mirrored", {0, 0, 0}, {60, 60}, 0, {-1, 1, 1}, {{320, 180}}, {{340, 180}}},
    };
    for (const auto& c : cases) {
        World& world = make_world();
        (void)world;
        Node& n = add_picture(add_canvas(), "Pic", c.pos, c.size, kRed);
        n.rect().rotation = c.rotation;
        n.rect().scale = c.scale;
        SDL_Surface* s = render(kW, kH);
        ASSERT_NE(s, nullptr);
        for (auto [x, y] : c.inside) expect_colour(s, x, y, kRed, c.what);
        for (auto [x, y] : c.outside) expect_colour(s, x, y, kBlack, c.what);
        SDL_FreeSurface(s);
    }
}

// The child's place tells the two transforms apart: without the parent's rotation it would be at
// (470, 180), and without its scale at (420, 155). With both it is 150 / 3 = 50 pixels above the
// parent's centre, at (420, 130).
TEST_F(Shape, ChildFollowsItsParentsRotationAndScale) {
    make_world();
    Node& parent = add_picture(add_canvas(), "Parent", {300, 0, 0}, {30, 30}, kBlue);
    parent.rect().rotation = 90;
    parent.rect().scale = {2, 2, 1};
    // Local (75, 0) turned a quarter and doubled: 150 canvas units above the parent.
    add_picture(parent, "Child", {75, 0, 0}, {15, 15}, kGreen);
    SDL_Surface* s = render(kW, kH);
    expect_colour(s, 420, 180, kBlue, "parent");
    expect_colour(s, 420, 130, kGreen, "child");
    SDL_FreeSurface(s);
}

class Order : public SdlTest {};

// "Front" covers columns 195 to 245 of "Back", which spans 170 to 270, so column 180 still shows
// red. "Hidden" is the last sibling added at column 420 and would be green on top of the child if
// inactive nodes were drawn.
TEST_F(Order, LaterSiblingsAndChildrenAreOnTop) {
    make_world();
    Node& canvas = add_canvas();
    add_picture(canvas, "Back", {-300, 0, 0}, {300, 300}, kRed);
    add_picture(canvas, "Front", {-300, 0, 0}, {150, 150}, kGreen);
    Node& parent = add_picture(canvas, "Parent", {300, 0, 0}, {300, 300}, kRed);
    add_picture(parent, "Child", {0, 0, 0}, {150, 150}, kBlue);
    Node& hidden = add_picture(canvas, "Hidden", {300, 0, 0}, {60, 60}, kGreen);
    hidden.set_active(false);
    SDL_Surface* s = render(kW, kH);
    expect_colour(s, 220, 180, kGreen, "later sibling");
    expect_colour(s, 220 - 40, 180, kRed, "earlier sibling around it");
    expect_colour(s, 420, 180, kBlue, "child over parent, inactive node not drawn");
    SDL_FreeSurface(s);
}

// The higher canvas is added first, so blue at column 100 cannot come from the order of adding.
// "Kept" has the lowest sort order of the three, and only being kept across scenes can put it on
// top. The two full canvases are 1920 x 1080 units, the whole frame, while the green square spans
// columns 470 to 570.
TEST_F(Order, CanvasesBySortOrderWithSurviveLoadsOnesAbove) {
    World& world = make_world();
    add_picture(add_canvas(5, "High"), "Blue", {0, 0, 0}, {1920, 1080}, kBlue);
    add_picture(add_canvas(0, "Low"), "Red", {0, 0, 0}, {1920, 1080}, kRed);
    Node& kept = add_canvas(-10, "Kept");
    add_picture(kept, "Green", {600, 0, 0}, {300, 300}, kGreen);
    world.keep_across_scenes(kept);
    SDL_Surface* s = render(kW, kH);
    expect_colour(s, 100, 180, kBlue, "higher sort order over lower");
    expect_colour(s, 520, 180, kGreen, "survive-loads canvas over the scene's");
    SDL_FreeSurface(s);
}

// Moves character k of a label right by k * step label units, as letter spacing does.
class ShiftLetters : public Component, public MeshModifier {
public:
    explicit ShiftLetters(float step) : step_(step) {}
    std::string type_name() const override { return "ShiftLetters"; }
    // The copy constructor carries `step_` along, so a cloned label keeps its spacing.
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<ShiftLetters>(*this);
    }
    void modify_mesh(TextMesh& mesh) override {
        // `quads()` is indexed by vertex, four to a character, so the integer division gives the
        // character's index: vertices 0 to 3 stay put, 4 to 7 move by one step, 8 to 11 by two.
        for (std::size_t v = 0; v < mesh.quads().size(); ++v)
            mesh.quads()[v].pos.x += step_ * static_cast<float>(v / 4);
    }

private:
    float step_;
};

class Label : public SdlTest {
protected:
    // The fixture's label, its letters shifted by `step`; ink columns of the frame.
    std::pair<int, int> draw_label(float step) {
        make_world();
        add_label([step](Node& n) {
            // At step 0 no modifier is attached at all, so that run measures the label as plain
            // text draws it.
            if (step != 0) n.add_component<ShiftLetters>(step);
        });
        SDL_Surface* s = render(kW, kH);
        auto cols = ink_columns(s, 130, 230);
        // A first column of -1 means that no ink was found in those rows.
        auto outside = ink_columns(s, 0, 120);
        EXPECT_EQ(outside.first, -1) << "no ink above the label's rect";
        SDL_FreeSurface(s);
        return cols;
    }
};

TEST_F(Label, TextIsDrawnInsideItsRect) {
    if (!font()) GTEST_SKIP() << "no font at " << app::kDefaultFont;
    auto [left, right] = draw_label(0);
    ASSERT_GE(left, 0) << "the label left no ink";
    // Centred: its ink lies around the middle column, well inside the 300-pixel rect.
    EXPECT_LT(left, 320);
    EXPECT_GT(right, 320);
    EXPECT_GT(left, 320 - 150);
    EXPECT_LT(right, 320 + 150);
}

TEST_F(Label, MeshModifierMovesTheGlyphsOnScreen) {
    if (!font()) GTEST_SKIP() << "no font at " << app::kDefaultFont;
    auto [left0, right0] = draw_label(0);
    // 150 label units are 50 pixels: the second glyph moves that much further from the first.
    auto [left1, right1] = draw_label(150);
    // Without ink in both frames the columns would be meaningless, so the comparison stops here.
    ASSERT_GE(left0, 0);
    ASSERT_GE(left1, 0);
    // Ink widths are compared rather than positions, so where the label starts cancels out. The
    // first glyph does not move, and the ink grows by just what the second one moved.
    EXPECT_NEAR((right1 - left1) - (right0 - left0), 50, 3);
}

}  // namespace
}  // namespace rt::test

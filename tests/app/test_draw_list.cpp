// The draw list kept from frame to frame: walked again when the tree changed, changed in place
// when a transform, a picture, a tint or a label did, and the same as a list built afresh
// either way; rectangles drawn with SDL's copy call keep their turn and their mirroring.

#include <functional>
#include <string>
#include <vector>

#include "app/escape/window_app.h"
#include "sdl_fixture.h"

#include "platform/backends/common/draw_list.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/backends/sdl/sdl_quad.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/resources.h"

namespace rt::test {
namespace {

// A difference in size ends the comparison, as the loop indexes both lists by the length of the
// first. The node is compared as well, so equal pictures in another order are noticed.
void expect_same_items(const std::vector<DrawItem>& kept, const std::vector<DrawItem>& fresh,
                       const std::string& what) {
    ASSERT_EQ(kept.size(), fresh.size()) << what;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DrawItem &a = kept[i], &b = fresh[i];
        EXPECT_EQ(a.node, b.node) << what << ", item " << i;
        EXPECT_EQ(a.kind, b.kind) << what << ", item " << i;
        EXPECT_EQ(a.texture, b.texture) << what << ", item " << i;
        EXPECT_EQ(a.color, b.color) << what << ", item " << i;
        EXPECT_EQ(a.text, b.text) << what << ", item " << i;
        EXPECT_EQ(a.centre, b.centre) << what << ", item " << i;
        EXPECT_EQ(a.unit_x, b.unit_x) << what << ", item " << i;
        EXPECT_EQ(a.unit_y, b.unit_y) << what << ", item " << i;
        EXPECT_EQ(a.size, b.size) << what << ", item " << i;
    }
}

// What a change does to the kept list: nothing, its items changed in place, or a new walk.
enum class Seen { nothing, patched, built };

// One step of the table below: the name shown on failure, the change itself, and what the kept
// list should do about it.
struct ChangeCase {
    const char* what;
    std::function<void()> change;
    Seen seen;
};

// Adds nothing to SdlTest; it gives these tests a suite name of their own.
class KeptList : public SdlTest {};

// Makes one change after another to a small tree and checks after each whether the kept list was
// left alone, patched or built anew, and that it equals a list collected from scratch.
TEST_F(KeptList, FollowsEveryChangeSeenAndOnlyThose) {
    // The pictures have to exist before the world is made and looks them up.
    write_png(dir() / "Resources/pics/a.png", 255, 0, 0);
    write_png(dir() / "Resources/pics/b.png", 0, 255, 0);
    World& world = make_world();
    Texture* a = world.resources().texture("pics/a");
    Texture* b = world.resources().texture("pics/b");
    Node& canvas = add_canvas();
    Node* group = add_child(canvas, "Group");
    // Pic and Caption hang under Group, which draws nothing itself, so a change to Group can only
    // show through them.
    Node* pic = add_child(*group, "Pic");
    auto* image = pic->add_component<Image>();
    image->set_texture(a);
    auto* button = pic->add_component<Button>();
    Node* deco = add_child(canvas, "Deco");
    auto* sprite = deco->add_component<SpriteImage>();
    Node* caption = add_child(*group, "Caption");
    auto* label = caption->add_component<Text>();
    label->set_text("Go");
    Node* other = add_child(canvas, "Other");
    other->add_component<Image>();

    DrawList list;
    // The first walk happens here, before any counter is read, so that the first case does not
    // count it.
    list.update(world);
    using enum Seen;
    // The order matters, as each case starts from the state the one before left behind. Setting
    // texture a again is no change only while a is still set, and "shown" needs "hidden" before
    // it. A new case has to fit the state at its place.
    const ChangeCase cases[] = {
        {"a frame", [&] { world.frame(0.02); }, nothing},
        {"the same tint again", [&] { image->set_color(image->color()); }, nothing},
        {"the same texture again", [&] { image->set_texture(a); }, nothing},
        {"a tint",
         [&] {
             image->set_color({1, 0, 0, 0.5f});
         },
         patched},
        {"a texture", [&] { image->set_texture(b); }, patched},
        {"a tint and a texture",
         [&] {
             // Two changes before one update: the patch has to carry both, not just the last.
             image->set_color({1, 1, 1, 1}), image->set_texture(a);
         },
         patched},
        {"a sprite", [&] { sprite->set_sprite(a); }, patched},
        {"a sprite's tint",
         [&] {
             sprite->set_color({0, 0, 1, 1});
         },
         patched},
        {"a position",
         [&] {
             // This and the next two cases move the same node by three different calls, each of
             // which has to be noticed.
             pic->rect().pos = {30, 40, 0};
         },
         patched},
        {"a local position",
         [&] {
             pic->set_local_position({10, 0, 0});
         },
         patched},
        {"a world position",
         [&] {
             pic->set_world_position({0.5f, 0.5f, 0});
         },
         patched},
        {"a parent's turn", [&] { group->rect().rotation = 30; }, patched},
        {"a parent's scale",
         [&] {
             // Scales Pic and Caption through their parent, whose own rectangle has no item in the
             // list.
             group->rect().scale = {2, 1, 1};
         },
         patched},
        {"a size",
         [&] {
             deco->rect().size = {10, 20};
         },
         patched},
        {"hidden", [&] { group->set_active(false); }, built},
        {"shown", [&] { group->set_active(true); }, built},
        {"moved under another node", [&] { pic->set_parent(other, true); }, built},
        {"moved among its siblings", [&] { deco->set_sibling_index(0); }, built},
        {"a text", [&] { label->set_text("Stop"); }, patched},
        {"a text's frame", [&] { world.frame(0.02); }, nothing},
        {"a label's colour",
         [&] {
             // White has to differ from the colour the label had, or nothing would be seen, as
             // with "the same tint again".
             label->set_color({1, 1, 1, 1});
         },
         patched},
        {"a font size", [&] { label->set_font_size(20); }, patched},
        {"a button turned off", [&] { button->set_enabled(false); }, nothing},
        {"a name", [&] { other->set_name("Renamed"); }, nothing},
        {"a picture added", [&] { deco->add_component<Image>(); }, built},
        {"a node added", [&] { add_child(*other, "New")->add_component<Image>(); }, built},
        {"destroyed", [&] { other->destroy(); }, built},
        {"its frame", [&] { world.frame(0.02); }, built},
        {"a frame after", [&] { world.frame(0.02); }, nothing},
    };
    // A destroyed node costs two walks, one after the call and one after the next frame; the frame
    // after that costs none.
    for (const auto& c : cases) {
        // Both counters are running totals, so each case looks at the growth since its own start.
        auto builds = list.builds();
        auto patches = list.patched().size();
        c.change();
        const auto& kept = list.update(world);
        // A change to the tree costs exactly one walk; any other change costs none.
        EXPECT_EQ(list.builds() - builds, c.seen == built ? 1u : 0u) << c.what;
        // After a walk the number of patches is left open; otherwise it has to grow for a patched
        // case and stay put for an unseen one.
        if (c.seen != built) {
            EXPECT_EQ(list.patched().size() > patches, c.seen == patched) << c.what;
        }
        // The counters only tell how the list was updated. This tells whether the result is right,
        // so a change that was wrongly ignored fails here.
        expect_same_items(kept, collect_draw_items(world), c.what);
    }
}

// Presses are looked up in a list made earlier, with no draw in between, so press_at() has to take
// in the changes itself.
TEST_F(KeptList, PressFindsWhatChangedSinceTheDraw) {
    make_world();
    Node& canvas = add_canvas();
    Node* back = add_child(canvas, "Back");
    // Back fills the whole canvas and Front lies over its middle. The press at (320, 180), the
    // centre of the 640 x 360 view, therefore falls on both.
    back->rect().size = {1920, 1080};
    back->add_component<Image>();
    back->add_component<Button>();
    Node* front = add_child(canvas, "Front");
    front->add_component<Image>();
    auto* front_button = front->add_component<Button>();
    DrawList list;
    list.update(*world_);
    View view = View::of(*world_, 640, 360);
    // The front button goes away after the list was made: the press reaches the one behind.
    front->set_active(false);
    world_->begin_frame(0.02);
    Button* hit = press_at(*world_, list, view, {320, 180});
    world_->end_frame();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node(), back);
    front->set_active(true);
    // Shown again, Front is on top once more, and the next press finds it without a new draw.
    EXPECT_EQ(press_at(*world_, list, view, {320, 180}), front_button);
}

TEST(WindowFrames, TheSampleRoomStandingStillDrawsFromWhatItKept) {
    use_headless_drivers();
    TestDir dir("still");
    app::EscapeOptions o;
    o.data_dir = ESCAPE_DATA_DIR;
    // Saves go into the test's own directory, so the run neither finds nor changes a player's
    // progress.
    o.save_dir = dir.path() / "save";
    o.width = 640;
    o.height = 360;
    app::WindowApp window(o);
    std::string error;
    ASSERT_TRUE(window.start(&error)) << error;
    // The first frames lay labels out with the window's font and settle the bar.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(window.update(1.0 / 60)), window.present();
    auto& renderer = window.renderer();
    auto builds = renderer.draw_list().builds();
    auto patches = renderer.draw_list().patched().size();
    auto quads = renderer.quad_builds();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(window.update(1.0 / 60)), window.present();
    EXPECT_EQ(renderer.draw_list().builds(), builds) << "no walk of the tree";
    EXPECT_EQ(renderer.draw_list().patched().size(), patches) << "no item changed";
    EXPECT_EQ(renderer.quad_builds(), quads) << "no quads made";
}

// A shape by its corners on screen, with y growing downwards, and whether one of SDL's rectangle
// calls can draw it.
struct QuadCase {
    const char* what;
    Vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right
    bool textured;
    bool copied;
};

// A textured rectangle may be turned or mirrored and still be copied, since SDL's copy call takes
// an angle and a flip. SDL's plain fill takes no angle, so a flat rectangle is copied only when
// upright. In "slanted" the edges (5, 10) and (20, 0) do not meet at a right angle, and "without
// area" has a side of length zero; both become geometry.
TEST(SdlQuads, RectanglesAreCopiedAndOtherShapesAreGeometry) {
    const QuadCase cases[] = {
        {"upright", {{0, 10}, {0, 0}, {20, 0}, {20, 10}}, true, true},
        {"turned", {{-7.07f, 7.07f}, {0, 0}, {7.07f, 7.07f}, {0, 14.14f}}, true, true},
        {"mirrored", {{20, 10}, {20, 0}, {0, 0}, {0, 10}}, true, true},
        {"slanted", {{5, 10}, {0, 0}, {20, 0}, {25, 10}}, true, false},
        {"flat and upright", {{0, 10}, {0, 0}, {20, 0}, {20, 10}}, false, true},
        {"flat and turned", {{-7.07f, 7.07f}, {0, 0}, {7.07f, 7.07f}, {0, 14.14f}}, false, false},
        {"without area", {{0, 0}, {0, 0}, {20, 0}, {20, 0}}, true, false},
    };
    // Never drawn: only the choice between the calls is looked at.
    auto* texture = reinterpret_cast<SDL_Texture*>(16);
    for (const auto& c : cases) {
        SdlQuads quads;
        // The last argument allows copies. The block below passes false, and then even the upright
        // rectangle has to become geometry.
        quads.add(c.textured ? texture : nullptr, c.corners, {255, 255, 255, 255}, true);
        EXPECT_EQ(quads.size(), 1u) << c.what;
        EXPECT_EQ(quads.geometry_count(), c.copied ? 0u : 1u) << c.what;
        SdlQuads everything;
        everything.add(texture, c.corners, {255, 255, 255, 255}, false);
        EXPECT_EQ(everything.geometry_count(), 1u) << c.what << ", without copies";
    }
}

// A picture red on its left half and green on its right.
void write_halves(const std::filesystem::path& file) {
    // The halves differ from left to right, so the places of red and green show both a turn and a
    // mirroring.
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 8, 16}, right{8, 0, 8, 16};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// A turn in degrees and a scale, with one pixel that must be red and one that must be green
// afterwards.
struct TurnCase {
    const char* what;
    float rotation;
    Vec3 scale;
    std::pair<int, int> red, green;  // pixels of the 640 x 360 frame
};

class Turn : public SdlTest {};

// Upright, the red half covers columns 270 to 320 and is probed at its middle, (295, 180), 25
// pixels left of the centre. A turn of 90 is counter-clockwise and carries that point below the
// centre, to (320, 205). Mirrored and turned, red first goes to the right and then up, to (320,
// 155); turning before mirroring would leave it at the bottom, so this case also fixes the order.
TEST_F(Turn, TurnedAndMirroredPicturesTurnTheirTexture) {
    write_halves(dir() / "Resources/pics/halves.png");
    // A 300-unit square in the middle: 100 pixels, from 270 to 370 and from 130 to 230.
    const TurnCase cases[] = {
        {"upright", 0, {1, 1, 1}, {295, 180}, {345, 180}},
        {"a quarter turn", 90, {1, 1, 1}, {320, 205}, {320, 155}},
        {"a half turn", 180, {1, 1, 1}, {345, 180}, {295, 180}},
        {"a quarter turn back", -90, {1, 1, 1}, {320, 155}, {320, 205}},
        {"mirrored", 0, {-1, 1, 1}, {345, 180}, {295, 180}},
        {"mirrored and turned", 90, {-1, 1, 1}, {320, 155}, {320, 205}},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so that only its own picture is drawn.
        World& world = make_world();
        auto n = std::make_unique<Node>("Pic");
        n->rect().size = {300, 300};
        n->rect().rotation = c.rotation;
        n->rect().scale = c.scale;
        n->add_component<Image>()->set_texture(world.resources().texture("pics/halves"));
        add_canvas().add_child(std::move(n));
        // The canvas is 1080 units high and the frame 360 pixels, so three units make one pixel.
        SDL_Surface* s = render(640, 360);
        ASSERT_NE(s, nullptr);
        Color red = surface_pixel(s, c.red.first, c.red.second);
        Color green = surface_pixel(s, c.green.first, c.green.second);
        // Each probe needs its own colour strong and the other weak, so a white or an empty pixel
        // fails as well.
        EXPECT_GT(red.r, 0.9f) << c.what;
        EXPECT_LT(red.g, 0.1f) << c.what;
        EXPECT_GT(green.g, 0.9f) << c.what;
        EXPECT_LT(green.r, 0.1f) << c.what;
        // The surface that render() returns belongs to the caller.
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace rt::test

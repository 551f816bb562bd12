// Taps at window pixels reach the button that a player sees there, at 16:9 and at 4:3, with the
// canvas scaled as the game's canvas adaptation scales it (1/108, shrunk on screens narrower
// than 16:9).

#include <vector>

#include "sdl_fixture.h"

#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/common/ads_overlay.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/scene/scene.h"

namespace rt::test {
namespace {

// From 16:9 upwards a canvas unit is 1/108 of a world unit. On a narrower window that is
// multiplied by the window's ratio over 16:9, so that 1920 units still span the width: 1024 x 768
// has a ratio of 1.333, which gives 0.75 / 108, and 1920 units come to 1024 pixels.
float canvas_scale(int w, int h) {
    float a = static_cast<float>(w) / static_cast<float>(h);
    const float boundary = 1.7777778f;
    return a < boundary ? (static_cast<float>(w) * 0.009259259f / static_cast<float>(h)) / boundary
                        : 0.009259259f;
}

// A test builds the canvas for one window size, then sends presses at pixels; each button's
// handler puts its name in clicked_, which tells who was reached. build() makes a new world but
// leaves clicked_ alone, so it has to be cleared before a press is judged.
class Taps : public SdlTest {
protected:
    // Canvas units: Left (-600, 300) and Right (600, -300) buttons; Covered (0, 300) under a
    // panel; a button whose picture is a child label; a disabled and a hidden button.
    void build(int w, int h) {
        make_world();
        Node& canvas = add_canvas();
        float s = canvas_scale(w, h);
        canvas.rect().scale = {s, s, s};
        // Order counts among these siblings: a later one is drawn over an earlier one and takes
        // the press there. So the background comes first and Panel after Covered.
        picture(canvas, "Background", {0, 0}, {1920, 1080}, false);
        picture(canvas, "Left", {-600, 300}, {200, 120}, true);
        picture(canvas, "Right", {600, -300}, {200, 120}, true);
        picture(canvas, "Covered", {0, 300}, {200, 120}, true);
        picture(canvas, "Panel", {0, 250}, {400, 400}, false);
        Node& labelled = picture(canvas, "Labelled", {-600, -300}, {200, 120}, true);
        // With alpha 0 the button's own image shows nothing, and a tap at its middle lands on the
        // caption, which has no Button itself. The press still has to reach the parent's.
        labelled.get_component<Image>()->set_color({1, 1, 1, 0});
        auto label = std::make_unique<Node>("Caption");
        label->rect().size = {180, 100};
        label->add_component<Text>()->set_text("Go");
        labelled.add_child(std::move(label));
        picture(canvas, "Disabled", {600, 300}, {200, 120}, true)
            .get_component<Button>()
            ->set_enabled(false);
        // Set inactive only after it is built, so it has a working handler: a tap at its place
        // must give "-" because the node is hidden, not because nothing is wired.
        picture(canvas, "Hidden", {300, 0}, {200, 120}, true).set_active(false);
    }

    // Adds a grey picture under `parent` and returns it; the parent owns it. Position and size are
    // in the parent's units, with the position measured from its middle.
    Node& picture(Node& parent, const std::string& name, Vec2 pos, Vec2 size, bool button) {
        auto n = std::make_unique<Node>(name);
        n->rect().pos = {pos.x, pos.y, 0};
        n->rect().size = size;
        n->add_component<Image>()->set_color({0.5f, 0.5f, 0.5f, 1});
        // Taken before the unique_ptr is moved into the parent; the move changes the owner, not
        // the node's address, so the wired target stays valid. The handler copies `name`, as the
        // parameter is gone when a click comes.
        Node* raw = n.get();
        if (button)
            n->add_component<Button>()->on_click().add_wired(
                raw, name, [this, name] { clicked_.push_back(name); });
        return *parent.add_child(std::move(n));
    }

    // A left click at a window pixel, through SDL's event and the input mapping.
    std::string click(int w, int h, int x, int y) {
        InputMapper mapper;
        // Window points and pixels are given the same size here, so x and y go through unscaled.
        mapper.set_sizes(w, h, w, h);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        std::vector<InputEvent> events;
        mapper.feed(e, events);
        EXPECT_EQ(events.size(), 1u);
        // Forgets earlier clicks, so that one fixture can be clicked more than once, as the panel
        // test does.
        clicked_.clear();
        world_->begin_frame(0.02);
        Button* hit = nullptr;
        for (auto& ev : events) hit = press_at(*world_, View::of(*world_, w, h), ev.pixel);
        EXPECT_TRUE(world_->primary_press_began()) << "every press is a primary press";
        world_->end_frame();
        std::string got = clicked_.empty() ? "-" : clicked_.front();
        // press_at returns the button under the press even when its handler does not run. A
        // disabled button is thereby told from a spot with no button, which gives "-".
        if (hit && clicked_.empty()) got = "ignored by " + hit->node()->name();
        return got;
    }

    std::vector<std::string> clicked_;
};

// A window size, a pixel in it, and what click() must return there: a button's name, "-" for none,
// or "ignored by" and the name.
struct TapCase {
    int w, h, x, y;
    const char* reaches;
};

// The near misses sit just past an edge. Right is 200 units wide, so half of it is 66.7 pixels at
// 1280 x 720 and 53.3 at 1024 x 768; 70 and 60 pixels from its middle are outside. Left's middle
// at 1280 x 720 is 640 - 600 * 2/3 = 240 across and 360 - 300 * 2/3 = 160 down.
TEST_F(Taps, WindowPixelReachesTheButtonSeenThere) {
    // At 1280 x 720 a canvas unit is 72/108 pixels; at 1024 x 768 it is 0.75 * 76.8/108.
    const TapCase cases[] = {
        {1280, 720, 240, 160, "Left"},
        {1280, 720, 1040, 560, "Right"},
        {1280, 720, 1040 + 70, 560, "-"},
        {1280, 720, 640, 160, "-"},
        {1280, 720, 240, 560, "Labelled"},
        {1280, 720, 1040, 160, "ignored by Disabled"},
        {1280, 720, 840, 360, "-"},
        {1024, 768, 192, 224, "Left"},
        {1024, 768, 832, 544, "Right"},
        {1024, 768, 832 + 60, 544, "-"},
        {1024, 768, 512, 224, "-"},
        {1024, 768, 192, 544, "Labelled"},
        {1024, 768, 832, 224, "ignored by Disabled"},
    };
    for (const auto& c : cases) {
        build(c.w, c.h);
        EXPECT_EQ(click(c.w, c.h, c.x, c.y), c.reaches)
            << "tap at " << c.x << "," << c.y << " in " << c.w << " x " << c.h;
    }
}

// The frame after a switch: a press at a spot where both scenes have a button finds the new
// scene's, though the old tree is still held and the list last drew it.
TEST_F(Taps, APressInTheFrameAfterASwitchFindsTheNewScenesButtons) {
    build(1280, 720);
    DrawList list;
    // Fills the list from the old scene. It is not updated again before the press, so press_at
    // gets a list that still describes the old tree.
    list.update(*world_);
    auto scene = std::make_unique<Scene>();
    auto canvas = std::make_unique<Node>("NewCanvas");
    canvas->add_component<Canvas>();
    canvas->rect().size = {1920, 1080};
    float s = canvas_scale(1280, 720);
    canvas->rect().scale = {s, s, s};
    // Same place and size as the old Left, so pixel (240, 160) lies on both and only the name
    // tells them apart. Its handler writes to the same clicked_.
    picture(*canvas, "NewLeft", {-600, 300}, {200, 120}, true);
    scene->roots.push_back(std::move(canvas));
    world_->switch_scene(std::move(scene));
    // The switch is asked for above and takes place in this frame; the lookup below confirms it
    // before the press is tried.
    world_->frame(0.02);
    ASSERT_NE(world_->find_node("/NewCanvas/NewLeft"), nullptr);

    clicked_.clear();
    world_->begin_frame(0.02);
    Button* hit = press_at(*world_, list, View::of(*world_, 1280, 720), {240, 160});
    world_->end_frame();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node()->name(), "NewLeft");
    EXPECT_EQ(clicked_, std::vector<std::string>{"NewLeft"});
}

// The event stage every front end runs: presses go to the overlay first, then to the button
// under them; pause, resume and quit in their order.
TEST_F(Taps, TheEventStageAppliesEachEventInItsOrder) {
    constexpr Vec2 kLeft{240, 160};
    using K = InputEvent::Kind;
    // `clicked` is the first button clicked or "-", `paused` the world's state after the events,
    // and `goes_on` what apply_input returns, which is false once a quit is among them.
    struct Case {
        const char* what;
        bool interstitial;
        std::vector<InputEvent> events;
        const char* clicked;
        bool paused;
        bool goes_on;
    };
    // In the fourth case one frame carries all three events: the press counts only if the resume
    // before it has already been applied. In the last, the press before the quit must still click.
    const Case cases[] = {
        {"a press", false, {{K::press, kLeft}}, "Left", false, true},
        {"a press under an ad", true, {{K::press, kLeft}}, "-", false, true},
        {"pause", false, {{K::pause, {}}}, "-", true, true},
        {"pause, resume, press",
         false,
         {{K::pause, {}}, {K::resume, {}}, {K::press, kLeft}},
         "Left",
         false,
         true},
        {"press, quit", false, {{K::press, kLeft}, {K::quit, {}}}, "Left", false, false},
    };
    for (const auto& c : cases) {
        build(1280, 720);
        ads::SimulatedAdsSdk sdk;
        // Built from the SDK and declared after it, so it is destroyed before it; the ad goes
        // before both.
        AdsOverlay overlay(sdk);
        auto ad = sdk.create_interstitial("inter");
        if (c.interstitial) {
            ad->load(ads::default_request());
            // The SDK is dispatched once after the load and once after the show; only then is the
            // overlay expected to be up.
            sdk.dispatch(0);
            ad->show();
            sdk.dispatch(0);
            ASSERT_TRUE(overlay.is_showing()) << c.what;
        }
        clicked_.clear();
        world_->begin_frame(0.02);
        DrawList list;
        bool goes_on = apply_input(*world_, overlay, list, c.events, {1280, 720});
        world_->end_frame();
        EXPECT_EQ(clicked_.empty() ? "-" : clicked_.front(), std::string(c.clicked)) << c.what;
        EXPECT_EQ(world_->is_paused(), c.paused) << c.what;
        EXPECT_EQ(goes_on, c.goes_on) << c.what;
    }
}

TEST_F(Taps, PanelCoversTheButtonBehindIt) {
    build(1280, 720);
    SDL_Surface* s = render(1280, 720);
    ASSERT_NE(s, nullptr);
    // The panel is drawn over the covered button, and takes its taps.
    Color c = surface_pixel(s, 640, 160);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    SDL_FreeSurface(s);
    EXPECT_EQ(click(1280, 720, 640, 160), "-");
    // The same pixel, canvas point (0, 300), now reaches Covered: it was the panel lying over the
    // button that stopped the first tap, though the panel has no button of its own.
    world_->scene().roots.front()->find("Panel")->set_active(false);
    EXPECT_EQ(click(1280, 720, 640, 160), "Covered");
}

TEST_F(Taps, FingerTouchesAreTapsAndMouseCopiesOfThemAreNot) {
    build(1280, 720);
    InputMapper mapper;
    mapper.set_sizes(1280, 720, 1280, 720);
    std::vector<InputEvent> events;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, from 0 to 1. The mapper multiplies
    // them back: 0.1875 * 1280 = 240.
    finger.tfinger.x = 240.f / 1280;
    finger.tfinger.y = 160.f / 720;
    mapper.feed(finger, events);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send a mouse event of its own for a touch, marked with this id. Were it mapped too,
    // one touch would press twice; the count of one below rules that out.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    mapper.feed(copy, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].pixel.x, 240, 0.01);
    EXPECT_NEAR(events[0].pixel.y, 160, 0.01);
}

TEST_F(Taps, HighDensityWindowsMapPointsToPixels) {
    InputMapper mapper;
    // A window of 640 x 360 points with 1280 x 720 pixels, two pixels a point: the click at (120,
    // 80) has to come out at (240, 160).
    mapper.set_sizes(640, 360, 1280, 720);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 80;
    std::vector<InputEvent> events;
    mapper.feed(e, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pixel, (Vec2{240, 160}));
}

}  // namespace
}  // namespace rt::test

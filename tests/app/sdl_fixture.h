#pragma once
// SDL under its offscreen video and dummy audio drivers, a software renderer drawing into
// off-screen targets, and a world with one canvas, for the window front end's tests.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/escape/options.h"
#include "platform/backends/sdl/sdl_font.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/components/canvas.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {

// Honours drivers chosen from outside; otherwise no display and no sound card are used, and
// drawing stays in SDL's software renderer (GL drivers loaded for it leak, as LeakSanitizer sees).
inline void use_headless_drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

inline bool has_font() {
    return std::filesystem::exists(app::kDefaultFont);
}

// A square picture of one colour, as a PNG under dir.
inline void write_png(const std::filesystem::path& file, Uint8 r, Uint8 g, Uint8 b, int side = 8) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// Seconds of silence as a 16-bit mono WAV: long enough to be sounding whenever it is checked.
inline void write_wav(const std::filesystem::path& file, int seconds) {
    const std::uint32_t rate = 11025, samples = rate * static_cast<std::uint32_t>(seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(samples * 2);
    std::vector<char> zeros(samples * 2, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// Leftmost and rightmost columns with a lit pixel in a band of rows, or (-1, -1).
inline std::pair<int, int> ink_columns(SDL_Surface* s, int top, int bottom) {
    int left = -1, right = -1;
    for (int x = 0; x < s->w; ++x)
        for (int y = top; y < bottom; ++y)
            if (surface_pixel(s, x, y).r > 0.5f) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

class SdlTest : public WorldTest {
protected:
    void SetUp() override {
        use_headless_drivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        WorldTest::TearDown();
        draw_.reset();
        font_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Pictures are written under dir()/Resources before the world is made.
    World& make_world() {
        // Textures are cached by object, and a new world has new ones.
        draw_.reset();
        WorldConfig config;
        config.resources_dir = dir() / "Resources";
        return WorldTest::make_world(std::move(config));
    }
    SdlFont* font() {
        if (!font_) font_ = std::make_unique<SdlFont>(app::kDefaultFont);
        return font_->is_open() ? font_.get() : nullptr;
    }
    // The world drawn at that size, read back.
    SDL_Surface* render(int w, int h) {
        if (!draw_) draw_ = std::make_unique<SdlRenderer>(renderer_, font());
        return render_to_surface(renderer_, w, h,
                                 [&] { draw_->draw_world(*world_, View::of(*world_, w, h)); });
    }
    // A root with a canvas scaled 1/108, so that 1080 canvas units fill the height.
    Node& add_canvas(int sort_order = 0, const std::string& name = "Canvas") {
        auto root = std::make_unique<Node>(name);
        root->add_component<Canvas>()->sort_order = sort_order;
        root->rect().size = {1920, 1080};
        root->rect().scale = {1 / 108.f, 1 / 108.f, 1 / 108.f};
        return *world_->add_root(std::move(root));
    }

    // "II" in white, 150 label units high, centred in a 900 x 300 rect on a new canvas, laid out
    // with the window's font; `prepare` adds to its node (a mesh modifier) before it is placed.
    Text& add_label(const std::function<void(Node&)>& prepare = {}) {
        world_->set_font_metrics(font());
        auto n = std::make_unique<Node>("Label");
        n->rect().size = {900, 300};
        auto* text = n->add_component<Text>();
        text->set_text("II");
        text->set_font_size(150);
        text->set_color({1, 1, 1, 1});
        if (prepare) prepare(*n);
        add_canvas().add_child(std::move(n));
        return *text;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlFont> font_;
    std::unique_ptr<SdlRenderer> draw_;
};

}  // namespace rt::test

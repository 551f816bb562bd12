#pragma once
// Bare SDL2 code drawing the bench's pictures, as a program written straight against SDL would:
// one window and renderer, IMG_LoadTexture, and per picture a colour mod and SDL_RenderCopyExF.

#include <filesystem>
#include <vector>

#include <SDL.h>

#include "window_data.h"

namespace bench {

struct BareSprite {
    int texture = 0;
    SDL_FRect rect{};
    double angle = 0;
    SDL_Color tint{255, 255, 255, 255};
};

// The pictures in window pixels, as the game's view shows a canvas scaled 1/108 in a window
// 10 world units high.
std::vector<BareSprite> bare_sprites(const std::vector<BenchPicture>& pictures, int width,
                                     int height);

class BareSdl {
public:
    // Opens a window with a renderer made with the flags the game's window uses.
    BareSdl(int width, int height);
    ~BareSdl();
    BareSdl(const BareSdl&) = delete;
    BareSdl& operator=(const BareSdl&) = delete;

    bool is_open() const { return renderer_ != nullptr; }
    void load(const std::vector<std::filesystem::path>& pictures);
    // Events, clear, every sprite: everything before the present.
    void draw(const std::vector<BareSprite>& sprites);
    void present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace bench

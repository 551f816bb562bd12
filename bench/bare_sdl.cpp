/*
 * Draws tinted, rotated square pictures with plain SDL2 calls, as a baseline for timing.
 * bare_sprites converts canvas positions to window pixels, load fills the texture list that the
 * sprites index, and draw followed by present makes one frame. The constructor returns early when
 * a step fails, so is_open tells whether there is a renderer to use.
 */
#include "bare_sdl.h"

#include <SDL_image.h>

#include <cmath>

namespace bench {

namespace {

Uint8 channel(float v) {
    // Clamped before scaling, so the cast cannot wrap: 0.5 gives 127.5 and rounds to 128, while
    // 1.7 gives 255.
    return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
}

}  // namespace

std::vector<BareSprite> bare_sprites(const std::vector<BenchPicture>& pictures, int width,
                                     int height) {
    // At 1280 x 720, ppu is 72 and k is 72 / 108, about 0.667: a picture of size 108 at (54, 0)
    // becomes a 72-pixel square centred on (676, 360).
    float ppu = static_cast<float>(height) / 10;
    float k = ppu / 108;
    std::vector<BareSprite> out;
    for (const BenchPicture& p : pictures) {
        BareSprite s;
        s.texture = p.texture;
        float side = p.size * k;
        float cx = static_cast<float>(width) / 2 + p.x * k;
        // Canvas y grows upwards and window y downwards, hence the minus.
        float cy = static_cast<float>(height) / 2 - p.y * k;
        s.rect = {cx - side / 2, cy - side / 2, side, side};
        // SDL turns clockwise on screen; the canvas turns counter-clockwise (y up).
        s.angle = -p.rotation;
        s.tint = {channel(p.tint.r), channel(p.tint.g), channel(p.tint.b), channel(p.tint.a)};
        out.push_back(s);
    }
    return out;
}

BareSdl::BareSdl(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

BareSdl::~BareSdl() {
    // Textures go before their renderer, because destroying an SDL renderer frees its textures and
    // would leave these pointers dangling.
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BareSdl::load(const std::vector<std::filesystem::path>& pictures) {
    for (const auto& file : pictures) {
        SDL_Texture* t = IMG_LoadTexture(renderer_, file.string().c_str());
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A failed load is stored as null too, so that later pictures keep the index their sprites
        // use.
        textures_.push_back(t);
    }
}

void BareSdl::draw(const std::vector<BareSprite>& sprites) {
    SDL_Event e;
    // Events are taken off the queue and dropped; the polling counts towards the frame's time.
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const BareSprite& s : sprites) {
        SDL_Texture* t = textures_[static_cast<std::size_t>(s.texture)];
        SDL_SetTextureColorMod(t, s.tint.r, s.tint.g, s.tint.b);
        SDL_SetTextureAlphaMod(t, s.tint.a);
        // The null source takes the whole texture, and the null centre turns the square about its
        // middle.
        SDL_RenderCopyExF(renderer_, t, nullptr, &s.rect, s.angle, nullptr, SDL_FLIP_NONE);
    }
}

void BareSdl::present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace bench

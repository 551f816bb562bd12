/*
 * Measures and rasterises glyphs through three caches that all draw on at(), which opens the file
 * once per clamped size. Layout reads advances and line heights from const methods that fill the
 * mutable caches without a lock. Glyph textures belong to the renderer passed in, so
 * release_glyphs() has to run while that renderer still lives.
 */
#include "platform/backends/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace rt {

namespace {

// Sizes outside this range are clamped: FreeType refuses 0, and huge glyphs only waste memory.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 1024;

int clamp_size(int size) {
    return size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size;
}

}  // namespace

SdlFont::SdlFont(std::filesystem::path file) : file_(std::move(file)) {
    library_ = TTF_Init() == 0;
    if (!library_) return;
    open_ = at(16) != nullptr;
}

SdlFont::~SdlFont() {
    release_glyphs();
    // Fonts are closed before TTF_Quit, which ends the library they depend on.
    for (auto& [size, font] : sizes_)
        if (font) TTF_CloseFont(font);
    sizes_.clear();
    if (library_) TTF_Quit();
}

TTF_Font* SdlFont::at(int size) const {
    size = clamp_size(size);
    auto it = sizes_.find(size);
    if (it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file_.string().c_str(), size);
    // A failed open is stored as null too, so a file that cannot be opened is not tried again at
    // that size.
    sizes_[size] = font;
    return font;
}

float SdlFont::advance(char32_t code_point, int font_size) const {
    if (font_size <= 0) return 0;
    // Code point in the high half, size in the low: 'A' (65) at 20 becomes (65 << 32) | 20.
    auto key =
        (static_cast<std::uint64_t>(code_point) << 32) | static_cast<std::uint32_t>(font_size);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    TTF_Font* font = at(font_size);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // Without metrics a glyph counts as 0.6 of the size, 12 at size 20. At size 2048 the font is
    // measured at 1024 and the advance doubled.
    float out = 0.6f * static_cast<float>(font_size);
    // Sizes past the clamp scale the clamped metrics.
    if (font && TTF_GlyphMetrics32(font, code_point, &minx, &maxx, &miny, &maxy, &adv) == 0)
        out = static_cast<float>(adv) * static_cast<float>(font_size) /
              static_cast<float>(clamp_size(font_size));
    advances_.emplace(key, out);
    return out;
}

float SdlFont::line_height(int font_size) const {
    if (font_size <= 0) return 0;
    TTF_Font* font = at(font_size);
    if (!font) return 1.2f * static_cast<float>(font_size);
    return static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(font_size) /
           static_cast<float>(clamp_size(font_size));
}

const SdlFont::Glyph& SdlFont::glyph(SDL_Renderer* renderer, char32_t code_point, int pixel_size) {
    pixel_size = clamp_size(pixel_size);
    auto key = std::make_pair(code_point, pixel_size);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The entry exists before rendering, so a newline or a failure stays cached with a null
    // texture. Map nodes do not move, so the returned reference holds until release_glyphs().
    Glyph& g = glyphs_[key];
    TTF_Font* font = at(pixel_size);
    if (!font || code_point == U'\n') return g;
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(font, code_point, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    g.width = surface->w;
    g.height = surface->h;
    g.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    return g;
}

void SdlFont::release_glyphs() {
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    glyphs_.clear();
}

}  // namespace rt

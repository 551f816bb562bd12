#include "platform/backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/backends/common/quads.h"
#include "platform/backends/sdl/sdl_font.h"
#include "platform/backends/sdl/sdl_pictures.h"
#include "platform/backends/sdl/sdl_quad.h"
#include "platform/components/text.h"
#include "platform/picture_header.h"
#include "platform/resources.h"
#include "platform/text_escape.h"
#include "platform/world.h"

namespace rt {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color sdl_color(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool same_view(const View& a, const View& b) {
    return a.width == b.width && a.height == b.height && a.origin == b.origin &&
           a.centre == b.centre && a.view_height == b.view_height;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFont* font, SdlPictures* pictures)
    : renderer_(renderer), font_(font), pictures_(pictures) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        copy_rects_ =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}

SdlRenderer::~SdlRenderer() {
    if (partial_.sdl) SDL_DestroyTexture(partial_.sdl);
    if (partial_.surface) SDL_FreeSurface(partial_.surface);
    for (auto& [key, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    if (font_) font_->release_glyphs();
}

SDL_Texture* SdlRenderer::upload(SDL_Surface* decoded) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, decoded);
    SDL_FreeSurface(decoded);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* SdlRenderer::texture(Texture& texture) {
    // Drawn before its copy ended: the rest of it now.
    if (partial_.texture == &texture) copy_band(partial_.surface->h);
    if (auto it = textures_.find(&texture); it != textures_.end()) {
        // Made ahead of its first draw: its size is filled in now.
        if (it->second && texture.width == 0)
            SDL_QueryTexture(it->second, nullptr, nullptr, &texture.width, &texture.height);
        return it->second;
    }
    SDL_Texture*& t = textures_[&texture];
    if (SDL_Surface* decoded = pictures_ ? pictures_->take(texture) : nullptr) {
        t = upload(decoded);
    } else if (auto fault = picture_size_fault(texture.file())) {
        // Decoding allocates for what the header claims.
        SDL_Log("cannot decode \"%s\": it %s", escape_control(texture.path()).c_str(),
                fault->c_str());
        return nullptr;
    } else {
        t = IMG_LoadTexture(renderer_, texture.file().string().c_str());
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    if (!t) {
        SDL_Log("cannot decode \"%s\": %s", texture.path().c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_QueryTexture(t, nullptr, nullptr, &texture.width, &texture.height);
    return t;
}

bool SdlRenderer::copy_band(int rows) {
    Partial& p = partial_;
    int count = std::min(rows, p.surface->h - p.next_row);
    SDL_Rect band{0, p.next_row, p.surface->w, count};
    const auto* pixels = static_cast<const std::uint8_t*>(p.surface->pixels) +
                         static_cast<std::ptrdiff_t>(p.next_row) * p.surface->pitch;
    bool failed = SDL_UpdateTexture(p.sdl, &band, pixels, p.surface->pitch) != 0;
    p.next_row += count;
    if (!failed && p.next_row < p.surface->h) return false;
    SDL_FreeSurface(p.surface);
    // One that fails is made again from its file when first drawn.
    if (failed)
        SDL_DestroyTexture(p.sdl);
    else
        textures_[p.texture] = p.sdl;
    partial_ = Partial{};
    return true;
}

void SdlRenderer::upload_decoded(std::chrono::microseconds budget) {
    if (!pictures_) return;
    // About a quarter of a millisecond of copying a band.
    constexpr int kBandBytes = 256 * 1024;
    auto until = std::chrono::steady_clock::now() + budget;
    do {
        if (!partial_.texture) {
            auto [texture, decoded] = pictures_->take_decoded();
            if (!texture) return;
            SDL_Texture* t = SDL_CreateTexture(renderer_, decoded->format->format,
                                               SDL_TEXTUREACCESS_STATIC, decoded->w, decoded->h);
            if (!t || decoded->h <= 0) {
                // Made as before: the renderer converts what it cannot take as it is.
                if (t) SDL_DestroyTexture(t);
                if (SDL_Texture* whole = upload(decoded)) textures_[texture] = whole;
                continue;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            partial_ = Partial{texture, decoded, t, 0};
        }
        copy_band(std::max(1, kBandBytes / std::max(1, partial_.surface->pitch)));
    } while (std::chrono::steady_clock::now() < until);
}

bool SdlRenderer::uploads_pending() {
    return partial_.texture || (pictures_ && pictures_->has_untaken());
}

void SdlRenderer::clear(Color color) {
    SDL_Color c = sdl_color(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::draw(const std::vector<DrawItem>& items, const View& view) {
    make_quads(items, view);
    quads_valid_ = false;
    quads_.draw(renderer_);
}

void SdlRenderer::draw_world(World& world, const View& view) {
    clear({0, 0, 0, 1});
    const auto& items = list_.update(world);
    bool remake =
        !quads_valid_ || quads_of_build_ != list_.builds() || !same_view(quads_view_, view);
    if (!remake && quads_patched_ < list_.patched().size()) remake = !patch_quads(items, view);
    if (remake) {
        make_quads(items, view);
        quads_of_build_ = list_.builds();
        quads_patched_ = list_.patched().size();
        quads_view_ = view;
        quads_valid_ = true;
        ++quad_builds_;
    }
    // Nothing is drawn in the bars beside a letterboxed screen.
    SDL_Rect screen{static_cast<int>(view.origin.x), static_cast<int>(view.origin.y),
                    static_cast<int>(view.width + 0.5f), static_cast<int>(view.height + 0.5f)};
    SDL_RenderSetClipRect(renderer_, &screen);
    quads_.draw(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::make_quads(const std::vector<DrawItem>& items, const View& view) {
    quads_.clear();
    item_quads_.clear();
    for (const DrawItem& item : items) {
        std::size_t first = quads_.size();
        add_quads(item, view, quads_);
        item_quads_.push_back({first, quads_.size() - first});
    }
}

bool SdlRenderer::patch_quads(const std::vector<DrawItem>& items, const View& view) {
    const auto& patched = list_.patched();
    for (; quads_patched_ < patched.size(); ++quads_patched_) {
        std::size_t i = patched[quads_patched_];
        scratch_.clear();
        add_quads(items[i], view, scratch_);
        // A label with more or fewer glyphs, say: all of them are made again.
        if (!quads_.replace(item_quads_[i].first, item_quads_[i].second, scratch_)) return false;
    }
    return true;
}

void SdlRenderer::add_quads(const DrawItem& item, const View& view, SdlQuads& out) {
    if (item.kind == DrawItem::Kind::picture)
        add_picture(item, view, out);
    else
        add_label(item, view, out);
}

void SdlRenderer::add_picture(const DrawItem& item, const View& view, SdlQuads& out) {
    if (item.color.a <= 0) return;
    SDL_Texture* t = item.texture ? texture(*item.texture) : nullptr;
    if (item.texture && !t) return;
    Vec2 corners[4];
    picture_corners(item, view, corners);
    out.add(t, corners, sdl_color(item.color), copy_rects_);
}

void SdlRenderer::add_label(const DrawItem& item, const View& view, SdlQuads& out) {
    if (!font_) return;
    LabelGlyphs glyphs(item, view, *font_);
    SDL_Color c = sdl_color(glyphs.color());
    for (std::size_t i = 0; i < glyphs.count(); ++i) {
        const auto& glyph = font_->glyph(renderer_, glyphs.code_point(i), glyphs.pixel_size());
        if (!glyph.texture) continue;
        Vec2 corners[4];
        glyphs.corners(i, static_cast<float>(glyph.width), static_cast<float>(glyph.height),
                       corners);
        out.add(glyph.texture, corners, c, copy_rects_);
    }
}

void SdlRenderer::fill_rect(float x, float y, float w, float h, Color color) {
    SDL_Color c = sdl_color(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::draw_string(const std::string& utf8, Vec2 centre, float pixel_size, Color color) {
    if (!font_) return;
    int size = static_cast<int>(std::lround(pixel_size));
    if (size < 1) return;
    SDL_Color c = sdl_color(color);
    for (const PlacedGlyph& placed : place_line(utf8, centre, size, *font_)) {
        const auto& glyph = font_->glyph(renderer_, placed.code_point, size);
        if (!glyph.texture) continue;
        SDL_SetTextureColorMod(glyph.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(glyph.texture, c.a);
        SDL_FRect r{placed.top_left.x, placed.top_left.y, static_cast<float>(glyph.width),
                    static_cast<float>(glyph.height)};
        SDL_RenderCopyF(renderer_, glyph.texture, nullptr, &r);
        SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(glyph.texture, 255);
    }
}

SDL_Surface* render_to_surface(SDL_Renderer* renderer, int width, int height,
                               const std::function<void()>& draw) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Surface* surface = nullptr;
    if (SDL_SetRenderTarget(renderer, target) == 0) {
        draw();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            surface->pixels, surface->pitch) != 0) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    return surface;
}

Color surface_pixel(SDL_Surface* surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

bool save_png(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    if (IMG_SavePNG(surface, file.string().c_str()) == 0) return true;
    if (error) *error = IMG_GetError();
    return false;
}

}  // namespace rt

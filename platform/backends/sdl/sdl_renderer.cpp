#include "platform/backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backends/sdl/sdl_font.h"
#include "platform/backends/sdl/sdl_pictures.h"
#include "platform/backends/sdl/sdl_quad.h"
#include "platform/components/text.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace rt {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color sdl_color(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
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
    for (auto& [key, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    if (font_) font_->release_glyphs();
}

SDL_Texture* SdlRenderer::texture(Texture& texture) {
    if (auto it = textures_.find(&texture); it != textures_.end()) return it->second;
    SDL_Texture*& t = textures_[&texture];
    if (SDL_Surface* decoded = pictures_ ? pictures_->take(texture) : nullptr) {
        t = SDL_CreateTextureFromSurface(renderer_, decoded);
        SDL_FreeSurface(decoded);
    } else {
        t = IMG_LoadTexture(renderer_, texture.file().string().c_str());
    }
    if (!t) {
        SDL_Log("cannot decode \"%s\": %s", texture.path().c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_QueryTexture(t, nullptr, nullptr, &texture.width, &texture.height);
    return t;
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
    float w = item.size.x / 2, h = item.size.y / 2;
    const Vec2 corners[4] = {view.to_pixels(item.at({-w, -h})), view.to_pixels(item.at({-w, h})),
                             view.to_pixels(item.at({w, h})), view.to_pixels(item.at({w, -h}))};
    out.add(t, corners, sdl_color(item.color), copy_rects_);
}

void SdlRenderer::add_label(const DrawItem& item, const View& view, SdlQuads& out) {
    if (!font_ || !item.text || item.color.a <= 0) return;
    Text& text = *item.text;
    const auto& quads = text.mesh().quads();
    if (quads.empty()) return;
    float pixels_per_label_unit = length(item.unit_y) * view.pixels_per_unit();
    int font_size = text.font_size();
    int pixel_size = static_cast<int>(std::lround(font_size * pixels_per_label_unit));
    if (pixel_size < 1) return;

    // The text block is centred in the node's rect, whatever the modifiers did to it.
    float minx = quads[0].pos.x, maxx = minx, miny = quads[0].pos.y, maxy = miny;
    for (const auto& v : quads) {
        minx = std::min(minx, v.pos.x), maxx = std::max(maxx, v.pos.x);
        miny = std::min(miny, v.pos.y), maxy = std::max(maxy, v.pos.y);
    }
    Vec2 offset{-(minx + maxx) / 2, -(miny + maxy) / 2};
    auto to_pixels = [&](Vec2 p) {
        return view.to_pixels(item.at({p.x + offset.x, p.y + offset.y}));
    };

    // Label units per glyph pixel, so the glyph bitmap covers exactly its place in the layout.
    float k = static_cast<float>(font_size) / static_cast<float>(pixel_size);
    float line_h = font_->line_height(font_size);
    // The label's own colour, not the mesh's: a colour change (an alpha track) keeps the mesh.
    SDL_Color c = sdl_color(text.color());
    const std::u32string& code_points = text.code_points();
    std::size_t count = std::min(code_points.size(), quads.size() / 4);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& glyph = font_->glyph(renderer_, code_points[i], pixel_size);
        if (!glyph.texture) continue;
        Vec2 c0{quads[i * 4].pos.x, quads[i * 4].pos.y};
        Vec2 c1{quads[i * 4 + 1].pos.x, quads[i * 4 + 1].pos.y};
        Vec2 c2{quads[i * 4 + 2].pos.x, quads[i * 4 + 2].pos.y};
        // The quad's own axes, so that a modifier that moves or slants corners moves the glyph.
        float adv = font_->advance(code_points[i], font_size);
        Vec2 ex = adv > 0 ? Vec2{(c2.x - c1.x) / adv, (c2.y - c1.y) / adv} : Vec2{1, 0};
        Vec2 ey = line_h > 0 ? Vec2{(c1.x - c0.x) / line_h, (c1.y - c0.y) / line_h} : Vec2{0, 1};
        float gw = static_cast<float>(glyph.width) * k, gh = static_cast<float>(glyph.height) * k;
        Vec2 tl = c1;
        Vec2 tr{c1.x + ex.x * gw, c1.y + ex.y * gw};
        Vec2 bl{c1.x - ey.x * gh, c1.y - ey.y * gh};
        Vec2 br{tr.x - ey.x * gh, tr.y - ey.y * gh};
        const Vec2 corners[4] = {to_pixels(bl), to_pixels(tl), to_pixels(tr), to_pixels(br)};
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
    std::u32string code_points = decode_utf8(utf8);
    float width = 0;
    for (char32_t cp : code_points) width += font_->advance(cp, size);
    float x = centre.x - width / 2;
    float top = centre.y - font_->line_height(size) / 2;
    SDL_Color c = sdl_color(color);
    for (char32_t cp : code_points) {
        const auto& glyph = font_->glyph(renderer_, cp, size);
        if (glyph.texture) {
            SDL_SetTextureColorMod(glyph.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(glyph.texture, c.a);
            SDL_FRect r{x, top, static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
            SDL_RenderCopyF(renderer_, glyph.texture, nullptr, &r);
            SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(glyph.texture, 255);
        }
        x += font_->advance(cp, size);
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

/*
 * Turns draw items into quads of SDL textures, and decoded pictures into those textures. Both draw
 * and draw_world go through make_quads, which asks picture() for the textures of each picture not
 * fully transparent and the font for glyphs; draw_world keeps its quads while its list and view
 * stay the same. Picture textures are made ahead by upload_decoded, a band at a time through
 * partial_, or by picture() at the first draw. They are kept in pictures_made_ by the Texture's
 * address, so a Texture has to stay in place while it is in use here.
 */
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

// Compared exactly: the kept quads hold pixel positions, so even a slight move of the camera has
// to count as another view.
bool same_view(const View& a, const View& b) {
    return a.width == b.width && a.height == b.height && a.origin == b.origin &&
           a.centre == b.centre && a.view_height == b.view_height;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFont* font, SdlPictures* pictures)
    : renderer_(renderer), font_(font), pictures_(pictures) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer, copy_rects_ stays false and quads go through the
    // geometry call.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        copy_rects_ =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}

// Has to run while the SDL_Renderer still exists: SDL_DestroyRenderer frees the renderer's
// textures itself, and destroying them again afterwards would touch freed memory.
SdlRenderer::~SdlRenderer() {
    destroy(partial_.made);
    if (partial_.surface) SDL_FreeSurface(partial_.surface);
    for (auto& [key, picture] : pictures_made_) destroy(picture);
    if (font_) font_->release_glyphs();
}

void SdlRenderer::destroy(Picture& picture) {
    for (Strip& s : picture.strips) SDL_DestroyTexture(s.texture);
    picture.strips.clear();
}

// Looks for the textures in order of cost: those already made, then a surface decoded ahead, then
// the file itself. The pointer returned goes into the map's entry, whose strips reload_picture
// replaces.
const SdlRenderer::Picture* SdlRenderer::picture(Texture& texture) {
    // Drawn before its copy ended: the rest of it now.
    if (partial_.texture == &texture)
        while (!copy_band(partial_, partial_.surface->h)) {
        }
    // Looked up only after a half-made picture is finished, because copy_band is what puts it into
    // the map.
    auto found = pictures_made_.find(&texture);
    if (found == pictures_made_.end()) {
        if (SDL_Surface* decoded = pictures_ ? pictures_->take(texture) : nullptr) {
            // Whole at once: it is drawn now. One that fails is made from its file below.
            Partial p = begin_partial(&texture, decoded, false);
            // Asking for the full height takes one call for a single texture. If copy_rows had to
            // fall back to strips, each call stops at a strip's end and the loop goes on to the
            // next.
            while (!copy_band(p, decoded->h)) {
            }
        }
        found = pictures_made_.find(&texture);
    }
    if (found == pictures_made_.end()) {
        // Tried once: a picture that cannot be made is reported once.
        Picture& made = pictures_made_[&texture];
        if (auto fault = picture_size_fault(texture.file())) {
            // Decoding allocates for what the header claims.
            SDL_Log("cannot decode \"%s\": it %s", escape_control(texture.path()).c_str(),
                    fault->c_str());
            return nullptr;
        }
        SDL_Texture* t = IMG_LoadTexture(renderer_, texture.file().string().c_str());
        if (!t) {
            SDL_Log("cannot decode \"%s\": %s", texture.path().c_str(), IMG_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(t, nullptr, nullptr, &made.width, &made.height);
        made.strips.push_back({t, 0, made.height});
        found = pictures_made_.find(&texture);
    }
    Picture& made = found->second;
    // An entry without strips marks a picture that failed earlier; it stays, so the file is not
    // tried again at every draw.
    if (made.strips.empty()) return nullptr;
    // Made ahead of its first draw: its size is filled in now.
    if (texture.width == 0) {
        texture.width = made.width;
        texture.height = made.height;
    }
    return &made;
}

bool SdlRenderer::reload_picture(Texture& texture, std::string* error) {
    if (auto fault = picture_size_fault(texture.file())) {
        *error = "the picture " + *fault;
        return false;
    }
    // The new texture is made before anything old is touched, so that a failure here leaves the
    // old picture whole.
    SDL_Texture* t = IMG_LoadTexture(renderer_, texture.file().string().c_str());
    if (!t) {
        *error = std::string("cannot decode the picture: ") + IMG_GetError();
        return false;
    }
    // The old copies go: one half made, and one decoded ahead that nothing took (a decode still
    // running for it is dropped when it ends).
    if (partial_.texture == &texture) {
        destroy(partial_.made);
        release(partial_.surface);
        partial_ = Partial{};
    }
    // Left there, the old pixels could still come out of take_decoded and replace the picture just
    // loaded.
    if (pictures_)
        if (SDL_Surface* old = pictures_->take(texture)) SDL_FreeSurface(old);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Picture& made = pictures_made_[&texture];
    destroy(made);
    SDL_QueryTexture(t, nullptr, nullptr, &made.width, &made.height);
    made.strips.push_back({t, 0, made.height});
    texture.width = made.width;
    texture.height = made.height;
    // The kept quads name the old textures.
    quads_valid_ = false;
    return true;
}

// The Partial owns the surface from here until copy_band releases it. No texture is made yet; the
// first copy_rows does that.
SdlRenderer::Partial SdlRenderer::begin_partial(const Texture* texture, SDL_Surface* decoded,
                                                bool strips) const {
    Partial p;
    p.texture = texture;
    p.surface = decoded;
    p.made.width = decoded->w;
    p.made.height = decoded->h;
    p.strips = strips;
    return p;
}

// With strips, a texture is eight bands high. A 1920 by 1080 picture of 4 bytes a pixel has a
// pitch of 7680, so a band is 262144 / 7680 = 34 rows and a strip 272; the strips start at rows 0,
// 272, 544 and 816, and the last has the 264 rows left. A row wider than a band still gives a band
// of one row, so copying always moves on.
int SdlRenderer::texture_rows(const Partial& p) const {
    int band = std::max(1, kBandBytes / std::max(1, p.surface->pitch));
    int rows = p.strips ? band * (kStripBytes / kBandBytes) : p.made.height;
    return std::max(0, std::min(rows, p.made.height - p.next_row));
}

std::size_t SdlRenderer::next_texture_bytes(const Partial& p) const {
    const Strip* strip = p.made.strips.empty() ? nullptr : &p.made.strips.back();
    if (strip && p.next_row < strip->top + strip->rows) return 0;
    return static_cast<std::size_t>(texture_rows(p)) * static_cast<std::size_t>(p.surface->pitch);
}

// Copies at most `rows` rows into the strip that holds next_row, making that strip first when
// next_row is past the last one. False when SDL refuses a texture or an update.
bool SdlRenderer::copy_rows(Partial& p, int rows) {
    Strip* strip = p.made.strips.empty() ? nullptr : &p.made.strips.back();
    if (!strip || p.next_row >= strip->top + strip->rows) {
        // SDL_UpdateTexture expects pixels in the texture's own format, so the texture takes the
        // surface's; nothing is converted on the way.
        SDL_Texture* t = SDL_CreateTexture(renderer_, p.surface->format->format,
                                           SDL_TEXTUREACCESS_STATIC, p.made.width, texture_rows(p));
        // Larger than the renderer takes in one texture: strips, then.
        if (!t && !p.strips && !strip) {
            p.strips = true;
            return copy_rows(p, rows);
        }
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // next_row has not moved since the texture was created, so texture_rows gives the same
        // height again.
        p.made.strips.push_back({t, p.next_row, texture_rows(p)});
        strip = &p.made.strips.back();
    }
    // A band never runs on into the next strip.
    int count = std::min(rows, strip->top + strip->rows - p.next_row);
    // The target rows count from the strip's top, the source rows from the picture's. In a strip
    // that starts at row 272, picture row 306 goes to texture row 34.
    SDL_Rect band{0, p.next_row - strip->top, p.made.width, count};
    const auto* pixels = static_cast<const std::uint8_t*>(p.surface->pixels) +
                         static_cast<std::ptrdiff_t>(p.next_row) * p.surface->pitch;
    p.next_row += count;
    return SDL_UpdateTexture(strip->texture, &band, pixels, p.surface->pitch) == 0;
}

// True means finished, not succeeded: after a failure there is no entry in pictures_made_, which
// is how picture() knows to load the file. The surface may already be freed on return, and p is
// empty again, ready for the next picture.
bool SdlRenderer::copy_band(Partial& p, int rows) {
    bool ok = copy_rows(p, rows);
    if (ok && p.next_row < p.made.height) return false;
    if (ok)
        pictures_made_[p.texture] = std::move(p.made);
    else
        destroy(p.made);
    release(p.surface);
    p = Partial{};
    return true;
}

// A 256 by 256 picture of 4 bytes a pixel is exactly 262144 bytes and is freed here; a 1920 by
// 1080 one, about 8.3 million bytes, goes to the releaser's thread.
void SdlRenderer::release(SDL_Surface* decoded) {
    // A small picture goes at once.
    if (decoded->h * decoded->pitch > kBandBytes)
        releaser_.release(decoded);
    else
        SDL_FreeSurface(decoded);
}

std::size_t SdlRenderer::pending_releases() {
    return releaser_.pending();
}

// Carries on with partial_ from the last call before it takes another decoded picture. The first
// band is copied whatever the budget, so even a budget of zero gets every picture done in the end.
void SdlRenderer::upload_decoded(std::chrono::microseconds budget) {
    if (!pictures_) return;
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + budget;
    for (bool first = true;; first = false) {
        if (!partial_.texture) {
            auto [texture, decoded] = pictures_->take_decoded();
            if (!texture) return;
            partial_ = begin_partial(texture, decoded, copy_rects_);
        }
        // A band that makes a texture costs about the texture's bytes, as the last large one
        // did: one that would run past the frame's time waits for the next frame.
        std::size_t bytes = next_texture_bytes(partial_);
        auto now = Clock::now();
        // At 1.5 ns a byte, a strip of 272 rows of 7680 bytes is expected to take about 3.1 ms. A
        // band for a texture already made has 0 bytes here, so only the clock can stop it. Until a
        // large texture has been timed the rate is 0 and nothing is held back.
        auto cost = std::chrono::nanoseconds(
            static_cast<long long>(static_cast<double>(bytes) * ns_per_texture_byte_));
        if (!first && now + cost >= until) return;
        copy_band(partial_, std::max(1, kBandBytes / std::max(1, partial_.surface->pitch)));
        // Small textures are left out because their fixed costs would distort the rate, and bands
        // that make no texture because their 0 bytes would be divided by.
        if (bytes >= static_cast<std::size_t>(kBandBytes))
            ns_per_texture_byte_ =
                static_cast<double>(std::chrono::nanoseconds(Clock::now() - now).count()) /
                static_cast<double>(bytes);
    }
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
    // quads_ and item_quads_ now describe these items, not the world's, so draw_world has to make
    // its own again.
    quads_valid_ = false;
    quads_.draw(renderer_);
}

void SdlRenderer::draw_world(World& world, const View& view) {
    clear({0, 0, 0, 1});
    const auto& items = list_.update(world);
    bool remake =
        !quads_valid_ || quads_of_build_ != list_.builds() || !same_view(quads_view_, view);
    // Patches only add to the list within one build, so a longer list means items changed since
    // the last frame. If they cannot be put in place, the full remake also clears away those
    // already patched.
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
    // The size was rounded to the nearest pixel, the origin cut to a whole one: a width of 1279.6
    // clips at 1280, an origin of 40.7 at 40.
    SDL_RenderSetClipRect(renderer_, &screen);
    quads_.draw(renderer_);
    // The clip is state of the renderer: left on, it would also cut off overlays drawn later
    // outside the screen.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::make_quads(const std::vector<DrawItem>& items, const View& view) {
    quads_.clear();
    item_quads_.clear();
    for (const DrawItem& item : items) {
        std::size_t first = quads_.size();
        add_quads(item, view, quads_);
        // One entry for each item, even with a count of 0, so that patch_quads can use the list's
        // item index here.
        item_quads_.push_back({first, quads_.size() - first});
    }
}

// replace keeps the number of quads, so the positions in item_quads_ stay right for the items
// after. It takes only copies: without copy_rects_, a changed item that draws something leads to a
// full remake.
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
    // Tested before picture(), so a fully transparent item does not cause its file to be decoded.
    if (item.color.a <= 0) return;
    const Picture* p = item.texture ? picture(*item.texture) : nullptr;
    // An item with no texture is a flat quad of its colour; one whose picture failed is left out,
    // not drawn as a coloured block.
    if (item.texture && !p) return;
    Vec2 corners[4];
    picture_corners(item, view, corners);
    SDL_Color color = sdl_color(item.color);
    if (!p || p->strips.size() == 1) {
        out.add(p ? p->strips[0].texture : nullptr, corners, color, copy_rects_);
        return;
    }
    // Each strip covers its own share of the item's corners. One that shrinks to no pixel row is
    // skipped.
    for (const Strip& s : p->strips) {
        Vec2 part[4];
        if (strip_corners(corners, p->height, s.top, s.top + s.rows, part))
            out.add(s.texture, part, color, copy_rects_);
    }
}

void SdlRenderer::add_label(const DrawItem& item, const View& view, SdlQuads& out) {
    if (!font_) return;
    LabelGlyphs glyphs(item, view, *font_);
    SDL_Color c = sdl_color(glyphs.color());
    for (std::size_t i = 0; i < glyphs.count(); ++i) {
        const auto& glyph = font_->glyph(renderer_, glyphs.code_point(i), glyphs.pixel_size());
        // Skipping a glyph does not shift the rest, as each is placed by its own index.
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
    // Rounding decides what is too small: 0.4 becomes 0 and draws nothing, 0.5 becomes 1.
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
        // The texture is the font's, so the tint is taken off again; otherwise it would carry over
        // to a later use that sets none.
        SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(glyph.texture, 255);
    }
}

// The new target's pixels are undefined, so `draw` has to clear or cover all of it.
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
        // Read while the target is still set, since SDL reads from the current one.
        if (surface && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            surface->pixels, surface->pitch) != 0) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    // Restored on failure too, and before the target is destroyed, so the renderer is not left
    // drawing into a texture that is gone.
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    return surface;
}

// Reads four bytes a pixel, so the surface has to be a 32-bit one. A null surface or a point
// outside it gives transparent black. Rows are found by pitch, which may be more than the width's
// bytes.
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

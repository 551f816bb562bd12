#include "platform/backends/sdl/sdl_quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

// Corners within this fraction of a right angle count as a rectangle.
constexpr float kSquareness = 1e-3f;
// Turns smaller than this are none, so that the copy needs no rotation.
constexpr double kNoTurn = 1e-4;

}  // namespace

void SdlQuads::add_geometry(SDL_Texture* texture, const Vec2 (&p)[4], SDL_Color color) {
    Quad q;
    q.texture = texture;
    q.color = color;
    q.first_corner = static_cast<std::uint32_t>(corners_.size());
    quads_.push_back(q);
    corners_.push_back({{p[0].x, p[0].y}, color, {0, 1}});
    corners_.push_back({{p[1].x, p[1].y}, color, {0, 0}});
    corners_.push_back({{p[2].x, p[2].y}, color, {1, 0}});
    corners_.push_back({{p[3].x, p[3].y}, color, {1, 1}});
}

void SdlQuads::add(SDL_Texture* texture, const Vec2 (&p)[4], SDL_Color color, bool copy_rects) {
    if (!copy_rects) return add_geometry(texture, p, color);
    // Along the texture's rows (u) and down its columns (v), in pixels (y down).
    Vec2 u{p[2].x - p[1].x, p[2].y - p[1].y};
    Vec2 v{p[0].x - p[1].x, p[0].y - p[1].y};
    float w = std::sqrt(u.x * u.x + u.y * u.y), h = std::sqrt(v.x * v.x + v.y * v.y);
    if (w <= 0 || h <= 0 || std::fabs(u.x * v.x + u.y * v.y) > kSquareness * w * h)
        return add_geometry(texture, p, color);
    Quad q;
    q.texture = texture;
    q.color = color;
    q.copy = true;
    // Rows running right to left as the columns run down: the picture is mirrored.
    if (u.x * v.y - u.y * v.x < 0) {
        q.flip = SDL_FLIP_HORIZONTAL;
        u = {-u.x, -u.y};
    }
    // Most pictures stand upright: no turn to work out.
    double angle = u.y == 0 && u.x > 0 ? 0 : std::atan2(u.y, u.x) * 180 / std::numbers::pi;
    q.angle = std::fabs(angle) < kNoTurn ? 0.f : static_cast<float>(angle);
    // A flat quad is filled, which SDL does only upright.
    if (!texture && (q.angle != 0 || q.flip != SDL_FLIP_NONE))
        return add_geometry(texture, p, color);
    float cx = (p[1].x + p[3].x) / 2, cy = (p[1].y + p[3].y) / 2;
    q.rect = {cx - w / 2, cy - h / 2, w, h};
    quads_.push_back(q);
}

bool SdlQuads::replace(std::size_t first, std::size_t count, const SdlQuads& with) {
    if (with.quads_.size() != count || first + count > quads_.size()) return false;
    for (std::size_t k = 0; k < count; ++k)
        if (!quads_[first + k].copy || !with.quads_[k].copy) return false;
    std::copy(with.quads_.begin(), with.quads_.end(), quads_.begin() + static_cast<long>(first));
    return true;
}

void SdlQuads::clear() {
    quads_.clear();
    corners_.clear();
}

void SdlQuads::draw(SDL_Renderer* renderer) const {
    static const int indices[6] = {0, 1, 2, 2, 3, 0};
    for (const Quad& q : quads_) {
        const SDL_Color& c = q.color;
        if (!q.copy) {
            // The tint is in the corners; a copy may have left its own on the texture.
            if (q.texture) {
                SDL_SetTextureColorMod(q.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(q.texture, 255);
            }
            SDL_RenderGeometry(renderer, q.texture, &corners_[q.first_corner], 4, indices, 6);
        } else if (!q.texture) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &q.rect);
        } else {
            SDL_SetTextureColorMod(q.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(q.texture, c.a);
            SDL_RenderCopyExF(renderer, q.texture, nullptr, &q.rect, q.angle, nullptr,
                              static_cast<SDL_RendererFlip>(q.flip));
        }
    }
}

bool strip_corners(const Vec2 (&p)[4], int height, int top, int bottom, Vec2 (&out)[4]) {
    float from = static_cast<float>(top) / static_cast<float>(height);
    float to = static_cast<float>(bottom) / static_cast<float>(height);
    bool upright = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y &&
                   p[1].y < p[0].y;
    if (upright) {
        // The rows SDL fills for the whole picture, shared out.
        float first = std::trunc(p[1].y), rows = std::trunc(p[0].y - p[1].y);
        float y0 = first + std::round(rows * from), y1 = first + std::round(rows * to);
        if (y1 <= y0) return false;
        out[0] = {p[0].x, y1};
        out[1] = {p[1].x, y0};
        out[2] = {p[2].x, y0};
        out[3] = {p[3].x, y1};
        return true;
    }
    // Down the left edge (top-left to bottom-left) and the right one.
    auto along = [](Vec2 a, Vec2 b, float t) {
        return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    out[0] = along(p[1], p[0], to);
    out[1] = along(p[1], p[0], from);
    out[2] = along(p[2], p[3], from);
    out[3] = along(p[2], p[3], to);
    return true;
}

}  // namespace rt

#pragma once
// Textured, tinted quads as SDL is asked to draw them: with its copy call when a quad is a
// rectangle (turned or mirrored at most) and copies are wanted, which is what SDL's software
// renderer draws fastest; with its geometry call otherwise.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace rt {

class SdlQuads {
public:
    // Corners in pixels as the texture shows them: bottom-left, top-left, top-right,
    // bottom-right. A null texture is a flat quad of the tint.
    void add(SDL_Texture* texture, const Vec2 (&corners)[4], SDL_Color color, bool copy_rects);
    void draw(SDL_Renderer* renderer) const;
    void clear();
    // Puts the quads of `with` in place of `count` quads from `first`: only copies for copies of
    // the same number; false, and nothing changed, otherwise.
    bool replace(std::size_t first, std::size_t count, const SdlQuads& with);
    std::size_t size() const { return quads_.size(); }
    // How many are drawn with the geometry call.
    std::size_t geometry_count() const { return corners_.size() / 4; }

private:
    void add_geometry(SDL_Texture* texture, const Vec2 (&corners)[4], SDL_Color color);

    // Small, so that a frame walks little memory: most quads are copies.
    struct Quad {
        SDL_Texture* texture = nullptr;
        // Copy: the rect in pixels before it is turned `angle` degrees clockwise about its
        // centre.
        SDL_FRect rect{};
        float angle = 0;
        SDL_Color color{255, 255, 255, 255};
        // Geometry: where its four corners start.
        std::uint32_t first_corner = 0;
        std::uint8_t flip = SDL_FLIP_NONE;
        bool copy = false;
    };
    std::vector<Quad> quads_;
    std::vector<SDL_Vertex> corners_;
};

// The corners of rows [top, bottom) of a picture of `height` rows drawn at `whole` (corners as
// SdlQuads::add takes them); false when they cover no pixel row. The strips of an upright picture
// meet on whole pixel rows, where SDL's copy call puts a rectangle's edges, so that no row between
// two of them is left out or drawn twice.
bool strip_corners(const Vec2 (&whole)[4], int height, int top, int bottom, Vec2 (&out)[4]);

}  // namespace rt

#pragma once
// How world units map to window pixels: the camera shows view_height world units from the bottom
// of the game's screen to its top, centred on the camera's position, y up. The game's screen is
// the whole window, except in a window taller than wide: a phone held upright shows the landscape
// view it would show turned, whole, in a band across the middle (letterboxed).

#include "platform/math.h"

namespace rt {

class World;

// The game's screen inside a window of w by h pixels: its top-left corner and size in pixels.
struct Screen {
    Vec2 origin;
    Vec2 size;

    static Screen in_window(float w, float h);
};

struct View {
    // The game's screen, in window pixels.
    float width = 1280;
    float height = 720;
    Vec2 origin;
    Vec2 centre;
    float view_height = 10;

    float pixels_per_unit() const { return height / view_height; }
    Vec2 to_pixels(Vec2 world) const {
        float ppu = pixels_per_unit();
        return {origin.x + width / 2 + (world.x - centre.x) * ppu,
                origin.y + height / 2 - (world.y - centre.y) * ppu};
    }
    Vec2 to_world(Vec2 pixel) const {
        float ppu = pixels_per_unit();
        return {centre.x + (pixel.x - origin.x - width / 2) / ppu,
                centre.y - (pixel.y - origin.y - height / 2) / ppu};
    }
    bool on_screen(Vec2 pixel) const {
        return pixel.x >= origin.x && pixel.x <= origin.x + width && pixel.y >= origin.y &&
               pixel.y <= origin.y + height;
    }

    // The view of the world's main camera, or the default one when it has none, in a window of
    // width by height pixels.
    static View of(World& world, int width, int height);
};

}  // namespace rt

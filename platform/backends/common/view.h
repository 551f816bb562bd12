#pragma once
// How world units map to window pixels: the camera shows view_height world units from the bottom
// of the window to the top, centred on the camera's position, y up.

#include "platform/math.h"

namespace rt {

class World;

struct View {
    float width = 1280;
    float height = 720;
    Vec2 centre;
    float view_height = 10;

    float pixels_per_unit() const { return height / view_height; }
    Vec2 to_pixels(Vec2 world) const {
        float ppu = pixels_per_unit();
        return {width / 2 + (world.x - centre.x) * ppu, height / 2 - (world.y - centre.y) * ppu};
    }
    Vec2 to_world(Vec2 pixel) const {
        float ppu = pixels_per_unit();
        return {centre.x + (pixel.x - width / 2) / ppu, centre.y - (pixel.y - height / 2) / ppu};
    }

    // The view of the world's main camera, or the default one when it has none.
    static View of(World& world, int width, int height);
};

}  // namespace rt

#include "platform/backends/common/view.h"

#include "platform/components/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace rt {

Screen Screen::in_window(float w, float h) {
    if (h <= w) return {{0, 0}, {w, h}};
    // Upright: the landscape screen of the same phone, w wide and w * w / h high.
    float band = w * w / h;
    return {{0, (h - band) / 2}, {w, band}};
}

View View::of(World& world, int width, int height) {
    View view;
    Screen screen = Screen::in_window(static_cast<float>(width), static_cast<float>(height));
    view.width = screen.size.x;
    view.height = screen.size.y;
    view.origin = screen.origin;
    if (Camera* camera = world.main_camera()) {
        Vec3 pos = camera->node()->world_position();
        view.centre = {pos.x, pos.y};
        if (camera->view_height > 0) view.view_height = camera->view_height;
    }
    return view;
}

}  // namespace rt

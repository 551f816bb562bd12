#include "platform/backends/common/view.h"

#include "platform/components/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace rt {

View View::of(World& world, int width, int height) {
    View view;
    view.width = static_cast<float>(width);
    view.height = static_cast<float>(height);
    if (Camera* camera = world.main_camera()) {
        Vec3 pos = camera->node()->world_position();
        view.centre = {pos.x, pos.y};
        if (camera->view_height > 0) view.view_height = camera->view_height;
    }
    return view;
}

}  // namespace rt

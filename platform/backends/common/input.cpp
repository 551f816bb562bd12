/*
 * Feeds a frame's events to the world one by one. A press is offered to the ads overlay first; if
 * that declines, the pixel becomes a world point through a view of the window, and the draw list
 * names the button to tap. The shorter press_at builds a throwaway list and joins the same path.
 */
#include "platform/backends/common/input.h"

#include "platform/backends/common/ads_overlay.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/view.h"
#include "platform/components/button.h"
#include "platform/world.h"

namespace rt {

Button* press_at(World& world, DrawList& list, const View& view, Vec2 pixel) {
    world.press_primary();
    // An earlier press of this frame may have moved children of a layout group.
    world.apply_layouts();
    // The list is brought up to date only after the layouts, so the pick sees buttons where they
    // now stand.
    Button* button = pick_button(list.update(world), view.to_world(pixel));
    if (button) world.tap(*button);
    return button;
}

Button* press_at(World& world, const View& view, Vec2 pixel) {
    DrawList list;
    return press_at(world, list, view, pixel);
}

bool apply_input(World& world, AdsOverlay& overlay, DrawList& list,
                 const std::vector<InputEvent>& events, Vec2 pixels) {
    double now = world.time().real_time;
    overlay.update(now);
    bool go_on = true;
    for (const InputEvent& ev : events) {
        switch (ev.kind) {
            case InputEvent::Kind::press:
                // The view is made anew for each press, since an earlier event may have moved the
                // camera.
                if (!overlay.press(ev.pixel, pixels, now))
                    press_at(
                        world, list,
                        View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y)),
                        ev.pixel);
                break;
            case InputEvent::Kind::pause:
                world.set_paused(true);
                break;
            case InputEvent::Kind::resume:
                world.set_paused(false);
                break;
            case InputEvent::Kind::quit:
                // Quitting doesn't cut the batch short: events after it are still applied.
                go_on = false;
                break;
        }
    }
    return go_on;
}

}  // namespace rt

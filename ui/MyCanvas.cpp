#include "ui/MyCanvas.h"

#include <optional>
#include <utility>

#include "platform/components/canvas.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

void MyCanvas::describe(rt::ClassInfo<MyCanvas>& c) {
    c.field("BoundaryRatio", &MyCanvas::BoundaryRatio)
        .handler("CanvasAdaptive", &MyCanvas::CanvasAdaptive)
        .lint([](const MyCanvas&, rt::LintContext& ctx) {
            if (!ctx.node().get_component<rt::Canvas>())
                ctx.warning("", "its node has no Canvas: it scales nothing");
        });
}

namespace {

// Computes the scale for a screen of w by h pixels, in float and in this order. Gives none for
// a screen with no area (a minimised window, a screen not yet measured): the scale would be
// infinite.
std::optional<float> canvas_scale(float w, float h, float boundary_ratio) {
    constexpr float base = 0.009259259f;
    if (!(w > 0 && h > 0)) return std::nullopt;
    float a = w / h;
    return a < boundary_ratio ? (w * base / h) / boundary_ratio : base;
}

}  // namespace

void MyCanvas::on_create() {
    CanvasAdaptive();
}

void MyCanvas::on_frame() {
    CanvasAdaptive();
}

void MyCanvas::CanvasAdaptive() {
    if (auto* own = node()->get_component<rt::Canvas>()) canvas = own;
    if (!canvas) return;
    rt::Vec2 screen = world_ref().screen_size();
    auto s = canvas_scale(screen.x, screen.y, BoundaryRatio);
    // Asked every frame, but written only for a new screen shape, so that a frame that changed
    // nothing redraws nothing.
    if (!s || std::as_const(*canvas->node()).rect().scale == rt::Vec3{*s, *s, *s}) return;
    canvas->node()->rect().scale = {*s, *s, *s};
}

}  // namespace game

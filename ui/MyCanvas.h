#pragma once
// Scales the UI canvas of its node to the screen's aspect ratio: a screen at least as wide as
// BoundaryRatio keeps the base scale 1/108, a narrower one shrinks the canvas to fit its width.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Canvas;
}

namespace game {

class MyCanvas : public rt::Behaviour {
public:
    float BoundaryRatio = 1.7777778f;

    void on_create() override;
    void on_frame() override;

    void CanvasAdaptive();

    static void describe(rt::ClassInfo<MyCanvas>& c);

private:
    rt::Ref<rt::Canvas> canvas;
};

}  // namespace game

#pragma once

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"

namespace rt {

// The root of a drawn UI tree; canvases draw by sort order, lowest first.
class Canvas final : public RuntimeComponent<Canvas, "Canvas"> {
public:
    int sort_order = 0;

    static void describe(ClassInfo<Canvas>& c);
};

}  // namespace rt

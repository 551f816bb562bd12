#pragma once

#include "platform/component.h"

namespace rt {

// The root of a drawn UI tree; canvases draw by sort order, lowest first.
class Canvas final : public Component {
public:
    static std::string static_type_name() { return "Canvas"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Canvas>(*this); }

    int sort_order = 0;
};

}  // namespace rt

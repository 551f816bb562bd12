#pragma once
// The base of the runtime's own components. It gives the class name scene files use, a tag that
// Node::get_component compares instead of casting, and the copy Node::clone makes:
//   class Canvas final : public RuntimeComponent<Canvas, "Canvas"> { ... };
// Each describes itself beside its code (static describe(ClassInfo<T>&)).
//
// Threads: a scene load makes components and sets their fields on its own thread, outside any
// world. Until the node is in a world (services() null) a setter must reach nothing but the
// component.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/component.h"

namespace rt {

// A string literal as a template argument.
template <std::size_t N>
struct ClassName {
    constexpr ClassName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N];
};

template <class T, ClassName Name>
class RuntimeComponent : public Component {
public:
    static std::string static_type_name() { return Name.chars; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace rt

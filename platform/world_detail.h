#pragma once
// Shared by the files that implement World.

#include <string>

#include "platform/component.h"
#include "platform/node.h"

namespace rt::detail {

// Two times within this are the same instant: frame lengths add up with rounding.
inline constexpr double kTimeEpsilon = 1e-9;

// "/Root/Key: Class.stage", the start of an error line.
inline std::string where(const Component& c, const char* stage) {
    return (c.node() ? c.node()->path() : std::string("?")) + ": " + c.type_name() + "." + stage;
}

}  // namespace rt::detail

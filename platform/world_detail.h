#pragma once
// Shared by the files that implement World.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/node.h"

namespace rt::detail {

// Two times within this are the same instant: frame lengths add up with rounding.
inline constexpr double kTimeEpsilon = 1e-9;

// "/Root/Key: Class.stage", the start of an error line.
inline std::string where(const Component& c, const char* stage) {
    return (c.node() ? c.node()->path() : std::string("?")) + ": " + c.type_name() + "." + stage;
}

// Sets a flag of the world's for as long as it lives, then puts back what it held (a stage that
// repeats every frame, a tap's work that holds the save).
class ScopedFlag {
public:
    ScopedFlag(bool& flag, bool value) : flag_(flag), was_(flag) { flag_ = value; }
    ~ScopedFlag() { flag_ = was_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Components of the subtree that is active in hierarchy, in tree order (world_tree.cpp).
void collect_active(Node& n, std::vector<Component*>& out);
// Every component of the subtree, in tree order.
void collect_all(Node& n, std::vector<Component*>& out);
// Every Ref to the subtree's nodes and components reads empty from now on, as after their
// deletion.
void forget(Node& n);

}  // namespace rt::detail

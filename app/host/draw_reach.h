#pragma once
// The window's hit test as the game's aids ask it: where a finger reaches a button now.

#include "platform/tap_reach.h"

namespace rt {
class World;
}

namespace app {

class DrawReach final : public rt::TapReach {
public:
    explicit DrawReach(rt::World& world) : world_(world) {}
    std::optional<rt::Vec2> tap_point(const rt::Button& button) override;
    rt::Button* covering(const rt::Button& button) override;

private:
    rt::World& world_;
};

}  // namespace app

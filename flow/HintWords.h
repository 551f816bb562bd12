#pragma once
// The level author's words for the hints, on the node they speak of: the nudge says where to
// look (on a view or an area), the direction which thing and what to do with it (on the thing).
// The hint for a step takes the nearest words at or above the button the step taps.

#include <string>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class HintWords : public rt::Behaviour {
public:
    std::string nudge;
    std::string direction;

    static void describe(rt::ClassInfo<HintWords>& c);
};

}  // namespace game

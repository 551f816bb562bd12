#pragma once
// A four-position selector: one of `mets` is shown, the left and right buttons step through them
// round the ring, and the position is kept in the preference store.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class LR_Button : public rt::Behaviour {
public:
    static constexpr int kPositions = 4;

    std::vector<rt::Ref<rt::Node>> mets;  // the four items
    int m = 0;                            // the position shown

    void on_first_activation() override;
    // -1 left, +1 right; any other step wraps round the ring the same way.
    void Left_Right(int Move);

    static void describe(rt::ClassInfo<LR_Button>& c);
};

}  // namespace game

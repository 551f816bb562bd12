#pragma once
// Re-picks the saved props of a scene on its first activation, when the stored save is its
// scene's (persistence/level_in_progress.h); nothing else.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class AutomaticSave : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> props;  // indexed by slot number

    void on_first_activation() override;

    static void describe(rt::ClassInfo<AutomaticSave>& c);
};

}  // namespace game

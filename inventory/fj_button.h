#pragma once
// Pick-up side effects: beside a prop's Props_button, the first click that picks the prop up
// switches the nodes of `raw` to the flags of `t`, once.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class fj_button : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> raw;
    std::vector<bool> t;  // node k of raw gets t[k]

    void on_first_activation() override;
    void OnProps();

    static void describe(rt::ClassInfo<fj_button>& c);
};

}  // namespace game

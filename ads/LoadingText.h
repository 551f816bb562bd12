#pragma once
// "Loading" with zero to three dots, one step every 0.5 s of real time.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/text.h"

namespace game {

class LoadingText : public rt::Behaviour {
public:
    void on_activate() override;
    void on_deactivate() override;

    static void describe(rt::ClassInfo<LoadingText>& c);

private:
    rt::Sequence UpdateText();
    // The label of its own node, taken each time the node becomes active.
    rt::Ref<rt::Text> text;
};

}  // namespace game

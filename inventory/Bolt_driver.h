#pragma once
// A tool button: its clicks are enabled while the inspection view shows `driver1` and the prop
// does not show `driver2`.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Texture;
}  // namespace rt

namespace game {

class Props_button;

class Bolt_driver : public rt::Behaviour {
public:
    rt::Ref<Props_button> props;
    rt::Texture* driver1 = nullptr;
    rt::Texture* driver2 = nullptr;

    void on_frame() override;

    static void describe(rt::ClassInfo<Bolt_driver>& c);
};

}  // namespace game

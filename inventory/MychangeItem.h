#pragma once
// A picture indicator: its node is shown exactly while an image shows one picture.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Texture;
}  // namespace rt

namespace game {

class MychangeItem : public rt::Behaviour {
public:
    rt::Ref<rt::Node> PropXX;        // a node with an image
    rt::Texture* texture = nullptr;  // none: shown while the image has none
    rt::Ref<rt::Node> istrue;        // the indicator

    void on_frame() override;

    static void describe(rt::ClassInfo<MychangeItem>& c);
};

}  // namespace game

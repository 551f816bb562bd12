#pragma once
// The combination check: while the node's own image shows a picture that a condition needs and
// the selected prop is one the condition names (and not the prop shown), the condition's nodes
// are opened.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Texture;
}  // namespace rt

namespace game {

struct Condition {
    std::vector<rt::Texture*> NeedTexture;    // any of them on the watched image arms it
    std::vector<rt::Ref<rt::Node>> NeeditmP;  // the names the selected prop may bear
    std::vector<rt::Ref<rt::Node>> OpenObj;   // what it opens

    static void describe(rt::RecordInfo<Condition>& r);
};

class ChangeItemJuge : public rt::Behaviour {
public:
    std::vector<Condition> MyCondition;
    rt::Ref<rt::Node> itm;  // the selection marker
    bool istrue = false;    // the last combination examined held

    void on_frame() override;

    static void describe(rt::ClassInfo<ChangeItemJuge>& c);

private:
    rt::Texture* PropXXtexture = nullptr;  // what the own image showed this frame
};

}  // namespace game

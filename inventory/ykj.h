#pragma once
// The assembly watcher: when two props that belong together meet (one selected while the picture
// of the other is shown in the watched image, its own image), their assemble button appears;
// its clicks are enabled while the watched image shows the picture that `driver1` names.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Texture;
}  // namespace rt

namespace game {

struct Deformation {
    rt::Texture* ma1 = nullptr;  // prop1's picture for the pair
    rt::Texture* ma2 = nullptr;  // prop2's picture for the pair
    rt::Ref<rt::Node> ps;        // the assemble button
    rt::Ref<rt::Node> prop1;     // may be the same node as prop2
    rt::Ref<rt::Node> prop2;
    rt::Texture* driver1 = nullptr;  // set at run time: the picture that enables ps's clicks
    rt::Texture* driver2 = nullptr;  // prop1 showing it disables them
    bool pa = false;                 // ma1 and ma2, while equal, follow prop1's picture
    bool Assemble = false;           // set: the entry is left alone

    static void describe(rt::RecordInfo<Deformation>& r);
};

class ykj : public rt::Behaviour {
public:
    rt::Ref<rt::Node> itm;  // the selection marker
    std::vector<Deformation> de;

    void on_first_activation() override { OnAssemble(); }
    void on_fixed_step() override;
    void OnAssemble();

    static void describe(rt::ClassInfo<ykj>& c);
};

}  // namespace game

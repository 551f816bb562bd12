#pragma once
// One gate of a pair that takes two props, the "item10" one and the "item14" one. Using a prop
// that can still be used on a gate places it there: the prop is dimmed and stored as used up,
// the gate's pictures show it, the gate's marker is set when it was the prop the gate expects,
// and the gate hides itself. Both markers set solve the pair. A prop placed crosswise is given
// back by the reset, once both props are placed and neither marker is set.

#include <string>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace rt {
class Texture;
}

namespace game {

class JugeRLContrel : public rt::Behaviour {
public:
    NodeList Clean;  // the props the reset gives back; at least two
    rt::Ref<rt::Node> itm;
    NodeList List;       // each with an Image: the pictures of the placed prop
    NodeList OtherList;  // hidden by the reset with List, index by index
    rt::Ref<rt::Node> isTrue;
    rt::Ref<rt::Node> leftistrue;
    rt::Ref<rt::Node> rightistrue;
    rt::Texture* lefttexture = nullptr;   // shows the "item10" prop
    rt::Texture* righttexture = nullptr;  // shows the "item14" prop
    rt::Ref<rt::Node> prop;
    NodeList Open;
    NodeList Close;
    NodeList Back;
    rt::CallbackList TrueEvent;

    // name: the picture this gate expects, "item10" or "item14". A tap with no prop selected, a
    // used-up one or one the pair does not take changes nothing, and the gate stays.
    void OnbuttonClick(std::string name);
    void Onback();

    static void describe(rt::ClassInfo<JugeRLContrel>& c);
};

}  // namespace game

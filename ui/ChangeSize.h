#pragma once
// A paged text panel: shows its pages one after another on its button, then cuts the cue
// source, waits, hides itself and reveals its buttons.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class AnimationPlayer;
class Text;
}  // namespace rt

namespace game {

class ChangeSize : public rt::Behaviour {
public:
    float time = 0;  // read by nothing
    std::vector<std::string> mytext;
    rt::Ref<rt::Text> usechangeText;
    int page = 0;
    rt::Ref<rt::Node> MygameObject;
    std::vector<rt::Ref<rt::Node>> buttonlist;
    float mytime = 0;
    rt::Ref<rt::AnimationPlayer> anim;

    void on_activate() override;
    void on_first_activation() override;

    void ChangeText();

    static void describe(rt::ClassInfo<ChangeSize>& c);

private:
    rt::Sequence Waitstart(float seconds);
    // Logs one error line and returns false when an entry of buttonlist is empty.
    bool buttons_set() const;
};

}  // namespace game

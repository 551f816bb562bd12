#pragma once
// Turns written line-break escapes (a backslash and an n) in its node's label into real line
// breaks, every frame, so that texts typed that way in a scene show on several lines.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Text;
}

namespace game {

class TextTool : public rt::Behaviour {
public:
    void on_first_activation() override;
    void on_frame() override;

    static void describe(rt::ClassInfo<TextTool>& c);

private:
    rt::Ref<rt::Text> myText;
};

}  // namespace game

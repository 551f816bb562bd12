#pragma once
// One picture stepped through a list; a click that finds the last picture showing reveals
// mytrue. No sound, no success sequence.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"
#include "platform/node.h"

namespace rt {
class Texture;
}

namespace game {

class changeImage : public rt::Behaviour {
public:
    std::vector<rt::Texture*> Changetexture;  // at least one
    rt::Ref<rt::Image> changetag;
    rt::Ref<rt::Node> mytrue;

    // A picture that is not in the list stays.
    void Onbut();
    // Shows the first picture again; leaves mytrue as it is.
    void Onback();

    static void describe(rt::ClassInfo<changeImage>& c);
};

}  // namespace game

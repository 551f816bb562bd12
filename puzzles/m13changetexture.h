#pragma once
// Four tiles stepping through the same four pictures; solved when tile k shows picture k.
// The success steps are the puzzle's own, on its node.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"
#include "puzzles/puzzle_tool.h"

namespace rt {
class Texture;
}

namespace game {

class m13changetexture : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Image>> RawimageList;  // the tiles; at least four
    // Per tile, the picture its next tap shows, 0 to 3; one outside shows picture 0.
    std::vector<int> Mynub;
    std::vector<rt::Texture*> TextureList;  // at least four; picture k answers tile k
    NodeList Open;
    NodeList Close;
    NodeList TrueList;

    void Onbtn(int nub);
    void Onsuccess();
    // Hides every tile and sets every counter to 0. The tiles keep their pictures.
    void Onback();

    static void describe(rt::ClassInfo<m13changetexture>& c);
};

}  // namespace game

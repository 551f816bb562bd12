#pragma once
// Wheels of four faces, each face a node of its own, turned forwards and backwards; the answer
// is the marker list, one face node of each wheel.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class IchangeImage : public rt::Behaviour {
public:
    // One wheel: faces 0 to 3 take part, normally one of them active.
    struct Mytexture {
        NodeList thistexture;

        static void describe(rt::RecordInfo<Mytexture>& r);
    };

    std::vector<Mytexture> Mtexture;  // at least three wheels; Onbk resets wheels 0 to 2
    std::vector<rt::Ref<rt::Image>> Mimage;
    NodeList truelist;
    NodeList Open;
    NodeList close;

    // Hides the first active face and shows the next (3 to 0). A wheel with none stays.
    void Onaddbt(int nub);
    // Hides the first active face and shows the one before (0 to 3). A wheel with none stays.
    void Onbt(int nub);
    void Onsuccess();
    // Turns wheels 0 to 2 back to face 0.
    void Onbk();

    static void describe(rt::ClassInfo<IchangeImage>& c);

private:
    void turn(int nub, bool forward);
};

}  // namespace game

#pragma once
// A dial lock of picture digit wheels; the answer is the wheel values joined in decimal.

#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "puzzles/dial_lock.h"

namespace rt {
class Texture;
}

namespace game {

// One picture digit wheel: its value indexes the faces.
struct number {
    int n = 0;
    int Initial_value = 0;
    rt::Ref<rt::Image> num_button;
    std::vector<rt::Texture*> num_texture;

    static void describe(rt::RecordInfo<number>& r);
};

class Password : public DialLock {
public:
    int sounds = 12;  // the cue of every turn
    std::vector<number> num;
    rt::Ref<rt::Node> Prompt_information;
    rt::Ref<rt::Node> xyy_1, xyy_2, xyy_3, xyy_4;
    bool Initial = false;  // Onback sets 0, else Initial_value - 1
    std::string Answer;

    void On_Num(int A);
    void Onback();

    static void describe(rt::ClassInfo<Password>& c);

private:
    void switch_nodes() override;
};

}  // namespace game

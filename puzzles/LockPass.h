#pragma once
// Symbol wheels read back through labels: each tap shows a wheel's next symbol, and the labels'
// texts joined are the code.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/text.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// One wheel: its face and its symbols in cycle order.
struct LockText {
    rt::Ref<rt::Text> text;
    std::vector<std::string> nub;
    int number = 0;  // the symbol the next tap shows

    static void describe(rt::RecordInfo<LockText>& r);
};

class LockPass : public rt::Behaviour {
public:
    NodeList Open;
    NodeList Close;
    rt::Ref<rt::Node> istrue;
    std::vector<rt::Ref<rt::Text>> MytextList;  // joined, the code entered
    std::vector<LockText> MyLockText;           // a wheel for each label
    std::string result;
    std::string awnser;  // the labels joined on the current tap

    void OnbuttonClick(int num);
    // Sets every label to "W" and every wheel back, so its next tap shows its first symbol.
    void Onback();

    static void describe(rt::ClassInfo<LockPass>& c);
};

}  // namespace game

#pragma once
// A dial lock of letter wheels; the answer is the labels' texts joined.

#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "puzzles/dial_lock.h"

namespace game {

// One letter wheel: the label it shows and its symbols in cycle order.
struct Letter {
    rt::Ref<rt::Text> Direction;
    std::vector<std::string> Letter_num;  // never empty
    int number = 0;                       // the symbol shown
    int nums = 0;                         // restored by Onback

    static void describe(rt::RecordInfo<Letter>& r);
};

class Letter_pass : public DialLock {
public:
    std::vector<rt::Ref<rt::Node>> Prompt_information;  // all must be active; none: no condition
    rt::Ref<rt::Node> Disappear;
    rt::Ref<rt::Node> Open;
    std::string Lock_name = "A";  // every label after Onback
    std::vector<Letter> Le;
    std::string num;

    void On_Num(int A);
    void Onback();

    static void describe(rt::ClassInfo<Letter_pass>& c);

private:
    void switch_nodes() override;
};

}  // namespace game

#pragma once
// Keys pressed once each; the order is compared when every key shows its mark. A wrong order
// restores all keys at once, and an empty entry restores them on every frame.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class BoxPassword : public rt::Behaviour {
public:
    NodeList Texture;  // the pressed mark of each key
    rt::Ref<rt::Node> istrue;
    NodeList ButtonList;  // the keys, at least one for each mark
    NodeList Open;
    NodeList Close;
    std::string result;
    std::string anwser;  // the keys pressed so far

    void on_frame() override;
    void OnbuttonClick(int nub);
    void Onback() { anwser.clear(); }

    static void describe(rt::ClassInfo<BoxPassword>& c);

private:
    struct Keys {
        std::vector<rt::Node*> marks, keys;
    };
    Keys keys() const;
    static void restore(const Keys& k);
};

}  // namespace game

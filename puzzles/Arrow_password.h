#pragma once
// A dial lock of up to four arrows, each a quarter turn further per tap; the answer holds one
// digit 0 to 3 per arrow.

#include <array>
#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "puzzles/dial_lock.h"

namespace game {

class Arrow_password : public DialLock {
public:
    rt::Ref<rt::Node> Prompt_information;
    std::vector<rt::Ref<rt::Image>> Direction;  // at most four arrows
    rt::Ref<rt::Node> Disappear;
    rt::Ref<rt::Node> Open;
    std::string num;

    void On_Num(int A);
    void Onback();

    static void describe(rt::ClassInfo<Arrow_password>& c);

private:
    void switch_nodes() override;
    std::array<int, 4> number{};  // quarter turns of each arrow from its start
};

}  // namespace game

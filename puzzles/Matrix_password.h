#pragma once
// A key matrix taking up to five presses; a key's index is the digit it enters.

#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "puzzles/dial_lock.h"

namespace game {

class Matrix_password : public DialLock {
public:
    rt::Ref<rt::Node> Prompt_information;
    rt::Ref<rt::Node> Disappear;
    rt::Ref<rt::Node> Open;
    std::vector<rt::Ref<rt::Button>> number;
    std::string value1;  // the answer
    std::string value2;  // entered since the last reset

    void OnPassword(int num);
    void Onback();

    static void describe(rt::ClassInfo<Matrix_password>& c);

private:
    void switch_nodes() override;
    std::vector<rt::Image*> key_images() const;
    int me = 0;  // presses since the last reset
};

}  // namespace game

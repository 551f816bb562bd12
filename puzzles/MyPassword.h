#pragma once
// Counters 0 to 7, one a tap; nothing reads them.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"

namespace game {

struct MyNumber {
    int number = 0;
    rt::Ref<rt::Image> image;  // the counter's face

    static void describe(rt::RecordInfo<MyNumber>& r);
};

class MyPassword : public rt::Behaviour {
public:
    std::vector<MyNumber> myNumbers;

    // Turns the face opaque white and steps the counter, from 7 back to 0.
    void Onbutclick(int num);

    static void describe(rt::ClassInfo<MyPassword>& c);
};

}  // namespace game

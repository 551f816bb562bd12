/*
 * Steps a counter on each tap and turns its face opaque white.
 */
#include "puzzles/MyPassword.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void MyNumber::describe(rt::RecordInfo<MyNumber>& r) {
    r.name("MyNumber").field("number", &MyNumber::number).field("image", &MyNumber::image);
}

void MyPassword::describe(rt::ClassInfo<MyPassword>& c) {
    c.field("myNumbers", &MyPassword::myNumbers)
        .handler("Onbutclick", &MyPassword::Onbutclick)
        .lint(lint_counters);
}

void MyPassword::Onbutclick(int num) {
    MyNumber& counter = element(myNumbers, num, "myNumbers");
    rt::Image& face = need(counter.image, "myNumbers[" + std::to_string(num) + "].image");
    face.set_color({1, 1, 1, 1});
    // A scene value above 7 also goes to 0, and a negative one climbs by one a tap: 12 gives 0, -2
    // gives -1.
    counter.number = counter.number > 6 ? 0 : counter.number + 1;
}

}  // namespace game

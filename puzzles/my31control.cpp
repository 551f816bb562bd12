/*
 * Checks the markers on a tap and, when they hold, hands openlist and closelist to the shared
 * success steps; it keeps no state between taps.
 */
#include "puzzles/my31control.h"

#include "platform/registry.h"

namespace game {

void my31control::describe(rt::ClassInfo<my31control>& c) {
    c.field("Truelist", &my31control::Truelist)
        .field("openlist", &my31control::openlist)
        .field("closelist", &my31control::closelist)
        .handler("Onbtn", &my31control::Onbtn);
}

void my31control::Onbtn() {
    if (MyPassWordTool::JugeTrue(Truelist))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(openlist, closelist, 5);
}

}  // namespace game

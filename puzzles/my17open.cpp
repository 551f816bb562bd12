/*
 * Flips images by index and tests two marker lists after each flip. A solving tap first hands Open
 * and Close to the shared tool and then runs myevent.
 */
#include "puzzles/my17open.h"

#include "inventory/field_checks.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"

namespace game {

void my17open::describe(rt::ClassInfo<my17open>& c) {
    c.field("imagelist", &my17open::imagelist)
        .field("TrueList", &my17open::TrueList)
        .field("FalseList", &my17open::FalseList)
        .field("Open", &my17open::Open)
        .field("Close", &my17open::Close)
        .field("myevent", &my17open::myevent)
        .handler("Onbtn", &my17open::Onbtn)
        .handler("Onback", &my17open::Onback)
        .lint(lint_toggles);
}

void my17open::on_first_activation() {
    // Children go behind the scene's entries, so with two entries the first child answers to index
    // 2. Click arguments depend on this order.
    for (const auto& child : node()->children()) imagelist.emplace_back(child.get());
}

void my17open::Onbtn(int nub) {
    rt::Node& image = need(element(imagelist, nub, "imagelist"), "imagelist");
    // Both marker lists are checked before the flip, so a broken list leaves the image as it was.
    need_all(TrueList, "TrueList");
    need_all(FalseList, "FalseList");
    image.set_active(!image.active_self());
    if (MyPassWordTool::JugeTrue(TrueList) && MyPassWordTool::Jugefalse(FalseList)) {
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
        run_callbacks(myevent, node()->path() + ": my17open.myevent");
    }
}

void my17open::Onback() {
    set_active(need_all(imagelist, "imagelist"), false);
}

}  // namespace game

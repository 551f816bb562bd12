/*
 * Steps each group through its children and reports success when MyPassWordTool::JugeTrue accepts
 * TrueList. The active child is the only record of a group's position, so onback resets the puzzle
 * purely by switching nodes.
 */
#include "puzzles/M43control.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"

namespace game {

void M43control::describe(rt::ClassInfo<M43control>& c) {
    c.field("gamelist", &M43control::gamelist)
        .field("TrueList", &M43control::TrueList)
        .field("Open", &M43control::Open)
        .field("Close", &M43control::Close)
        .field("beginlist", &M43control::beginlist)
        .handler("Onbtn", &M43control::Onbtn)
        .handler("onback", &M43control::onback)
        .lint(lint_groups);
}

void M43control::Onbtn(int n) {
    rt::Node& group = need(element(gamelist, n, "gamelist"), "gamelist");
    // Called only for its check, before a child is switched.
    need_all(TrueList, "TrueList");
    const auto& states = group.children();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!states[i]->active_self()) continue;
        states[i]->set_active(false);
        states[i + 1 < states.size() ? i + 1 : 0]->set_active(true);
        // Without the break the loop would meet the child it has just activated and move on again.
        // Of three children, the last gives way to child 0.
        break;
    }
    if (MyPassWordTool::JugeTrue(TrueList))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
}

void M43control::onback() {
    auto groups = need_all(gamelist, "gamelist");
    auto begin = need_all(beginlist, "beginlist");
    // Hiding comes first, because a beginlist node that is also a child of a group would otherwise
    // be hidden again.
    for (rt::Node* group : groups)
        for (const auto& state : group->children()) state->set_active(false);
    set_active(begin, true);
}

}  // namespace game

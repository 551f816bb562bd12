/*
 * Starts the delayed success sequence and answers the marker tests by delegating to shared list
 * helpers; it adds no state of its own.
 */
#include "puzzles/puzzle_tool.h"

#include "platform/registry.h"

namespace game {

void MyPassWordTool::describe(rt::ClassInfo<MyPassWordTool>&) {}

void MyPassWordTool::MywaitSuccess(NodeList Open, NodeList close, int nub) {
    // Moved on, since the sequence needs the lists after this call returns.
    start_sequence(success_steps(world_ref(), std::move(Open), std::move(close), nub),
                   "Waitsuccess");
}

void MyPassWordTool::Waitsuccess(NodeList Open, NodeList close, int nub) {
    MywaitSuccess(std::move(Open), std::move(close), nub);
}

bool MyPassWordTool::JugeTrue(const NodeList& gameobj) {
    return all_active(gameobj);
}

bool MyPassWordTool::Jugefalse(const NodeList& gameobj) {
    return none_active(gameobj);
}

}  // namespace game

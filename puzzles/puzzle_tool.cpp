#include "puzzles/puzzle_tool.h"

#include "audio/Volume.h"
#include "platform/registry.h"
#include "puzzles/puzzle_checks.h"

namespace game {

void MyPassWordTool::describe(rt::ClassInfo<MyPassWordTool>&) {}

void MyPassWordTool::MywaitSuccess(NodeList Open, NodeList close, int nub) {
    start_sequence(success(std::move(Open), std::move(close), nub), "Waitsuccess");
}

void MyPassWordTool::Waitsuccess(NodeList Open, NodeList close, int nub) {
    MywaitSuccess(std::move(Open), std::move(close), nub);
}

rt::Sequence MyPassWordTool::success(NodeList Open, NodeList close, int nub) {
    co_await rt::wait_seconds(0.2);
    for (auto& n : Open)
        if (rt::Node* node = n.get()) node->set_active(true);
    for (auto& n : close)
        if (rt::Node* node = n.get()) node->set_active(false);
    stop_cues();
    play_cue(nub);
}

bool MyPassWordTool::JugeTrue(const NodeList& gameobj) {
    for (std::size_t i = 0; i < gameobj.size(); ++i)
        if (!need(gameobj[i], "marker[" + std::to_string(i) + "]").active_self()) return false;
    return true;
}

bool MyPassWordTool::Jugefalse(const NodeList& gameobj) {
    for (std::size_t i = 0; i < gameobj.size(); ++i)
        if (need(gameobj[i], "marker[" + std::to_string(i) + "]").active_self()) return false;
    return true;
}

}  // namespace game

#include "inventory/success_sequence.h"

#include <algorithm>

#include "audio/Volume.h"
#include "platform/node.h"

namespace game {

bool all_active(const NodeList& nodes) {
    return std::all_of(nodes.begin(), nodes.end(),
                       [](const rt::Ref<rt::Node>& n) { return n->active_self(); });
}

rt::Sequence success_steps(NodeList open, NodeList close, int cue) {
    co_await rt::wait_seconds(0.2);
    for (auto& n : open)
        if (n) n->set_active(true);
    for (auto& n : close)
        if (n) n->set_active(false);
    stop_cues();
    play_cue(cue);
}

void start_success(rt::Behaviour& starter, const NodeList& open, const NodeList& close, int cue) {
    rt::Behaviour& owner = Volume::volume ? *Volume::volume : starter;
    owner.start_sequence(success_steps(open, close, cue), "success");
}

}  // namespace game

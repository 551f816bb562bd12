#pragma once
// Small helpers the game's behaviours share: first-one-wins instances, error lines that say
// where they come from, and asking for an interstitial.

#include <string_view>

#include "platform/behaviour.h"
#include "platform/node.h"
#include "platform/world.h"

namespace game {

// The first instance keeps its node across scene loads and goes into `instance`. A later copy
// destroys its own node and gets false.
template <class T>
bool claim_instance(rt::Ref<T>& instance, T& self) {
    if (!instance) {
        self.world_ref().keep_across_scenes(*self.node());
        instance = &self;
        return true;
    }
    if (instance.get() != &self) self.node()->destroy();
    return false;
}

// Logs "/Path/Node: Class.step: what" as an error.
void report(const rt::Behaviour& b, std::string_view step, std::string_view what);

// Asks the live ad service of the asker's world for an interstitial; without one, `asker` logs
// one line naming `step` and nothing else happens.
void show_interstitial(const rt::Behaviour& asker, std::string_view step);

}  // namespace game

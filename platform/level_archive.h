#pragma once
// The save of the level in play, for the layers below the one that keeps it: the settings
// panel saves the level now through it. The game's archive behaviour of the level in play
// registers itself in its world.

#include "platform/behaviour.h"
#include "platform/object.h"

namespace rt {

class World;

class LevelArchive : public Behaviour {
public:
    // The archive of the level in play in `world`; empty while none is.
    static Ref<LevelArchive>& live(World& world);

    // Captures the level and writes its archive and prop slots now.
    virtual void save_level() = 0;
};

}  // namespace rt

#pragma once
// The level's archive as the layers below persistence/ reach it: the settings panel saves the
// level through it. The archive behaviour of the level in play (JsonArchiveControl) registers
// itself.

#include "platform/behaviour.h"

namespace game {

class LevelArchive : public rt::Behaviour {
public:
    // The archive of the level in play; empty while none is.
    static rt::Ref<LevelArchive> live;

    // Captures the level and writes its archive and prop slots now.
    virtual void save_level() = 0;
};

}  // namespace game

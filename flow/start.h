#pragma once
// The title screen: a level progress exists once it has been shown, and the new-game reset
// wipes the saved state of a game in progress.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class start : public rt::Behaviour {
public:
    bool m = false;

    void on_first_activation() override;
    // The new game: the prop slots 0 to 15, "M", "Props_fj" and the archive file go; the level
    // progress is 1 again.
    void OnLevel_0();

    static void describe(rt::ClassInfo<start>& c);

private:
    // The sound manager's mirror of the level progress.
    void mirror_level(const char* step);
};

}  // namespace game

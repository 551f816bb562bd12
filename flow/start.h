#pragma once
// The title screen. Once it has been shown a level progress exists, and the new-game reset
// wipes the saved state of a game in progress.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class start : public rt::Behaviour {
public:
    bool m = false;

    void on_first_activation() override;
    // Starts a new game: clears the prop slots 0 to 15, "M", "Props_fj" and the archive file,
    // and sets the level progress back to 1.
    void OnLevel_0();

    static void describe(rt::ClassInfo<start>& c);

private:
    // Copies the level progress into the sound manager's mirror.
    void mirror_level(const char* step);
};

}  // namespace game

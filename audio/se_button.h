#pragma once
// Plays a configured cue on a click; can start the unlock sequence of a door.

#include <vector>

#include "audio/se_door.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class se_button : public rt::Behaviour {
public:
    int a = 0;
    std::vector<rt::Ref<se_door>> doors;  // only the first is used

    void on_first_activation() override;
    void Onse_Button();
    void Ondoor();

    static void describe(rt::ClassInfo<se_button>& c);
};

// Cuts the cue source and plays the back cue on a click.
class se_back : public rt::Behaviour {
public:
    void on_first_activation() override;
    void Onse_Button();

    static void describe(rt::ClassInfo<se_back>& c);
};

}  // namespace game

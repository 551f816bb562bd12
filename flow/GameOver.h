#pragma once
// The card of a finished level tells whether it was the last one: each time it shows, `over` is
// shown and `more` hidden when every level of `levels` is finished (the card's own level counts
// as finished, since the card shows as it ends), and the other way round while some are left.
// After the last level the completion `ending` leaves by `home` instead of its own way on.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class LevelGame;
class Scense;

class GameOver : public rt::Behaviour {
public:
    std::vector<std::string> levels;  // the game's level scenes
    std::vector<rt::Ref<rt::Node>> over;
    std::vector<rt::Ref<rt::Node>> more;
    rt::Ref<LevelGame> ending;  // may be unset (a celebration that leads home by itself)
    rt::Ref<Scense> home;

    void on_activate() override;

    static void describe(rt::ClassInfo<GameOver>& c);
};

}  // namespace game

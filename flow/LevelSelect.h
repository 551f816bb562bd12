#pragma once
// The level select: the card of the level in progress wears its badge and a finished level's
// card its mark; a card that leads to another level asks first on a panel, since the game keeps
// only one level's save, and a finished level's card asks before the level starts again.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
template <class R>
class RecordInfo;
}  // namespace rt

namespace game {

class Scense;

struct LevelCard {
    rt::Ref<Scense> go;       // the transition into the level; its scene names the level
    rt::Ref<rt::Node> badge;  // shown while the level is the one in progress
    rt::Ref<rt::Node> done;   // shown once the level is finished

    static void describe(rt::RecordInfo<LevelCard>& r);
};

class LevelSelect : public rt::Behaviour {
public:
    std::vector<LevelCard> cards;
    // The question, with buttons that call Confirm and Cancel; hidden until a card needs it.
    rt::Ref<rt::Node> panel;
    // The question before a finished level is played again from its start, with buttons that
    // call Confirm and Cancel; without it the card goes straight in.
    rt::Ref<rt::Node> replay;

    void on_first_activation() override;

    // A tap on card `card`: goes into its level, or asks first.
    void Choose(int card);
    // The panel's yes: goes into the level of the card that asked.
    void Confirm();
    // The panel's no.
    void Cancel();

    static void describe(rt::ClassInfo<LevelSelect>& c);

private:
    void enter(Scense& go);
    // Opens `question` for card `card`.
    void ask(rt::Node& question, int card);
    // Closes the panel that is up. Logs one line and returns false when there is none.
    bool close_panel(const char* step);

    // The card waiting for the panel's answer, or -1.
    int chosen_ = -1;
};

}  // namespace game

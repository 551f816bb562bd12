#pragma once
// The level select: the card of the level in progress wears its badge, and a card that leads to
// another level asks first on a panel, since the game keeps only one level's save.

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

    static void describe(rt::RecordInfo<LevelCard>& r);
};

class LevelSelect : public rt::Behaviour {
public:
    std::vector<LevelCard> cards;
    // The question, with buttons that call Confirm and Cancel; hidden until a card needs it.
    rt::Ref<rt::Node> panel;

    void on_first_activation() override;

    // A tap on card `card`: goes into its level, or asks the question first.
    void Choose(int card);
    // The panel's yes: goes into the level of the card that asked.
    void Confirm();
    // The panel's no.
    void Cancel();

    static void describe(rt::ClassInfo<LevelSelect>& c);

private:
    void enter(Scense& go);
    // Logs one line and returns false when there is no panel to close.
    bool close_panel(const char* step);

    // The card waiting for the panel's answer, or -1.
    int chosen_ = -1;
};

}  // namespace game

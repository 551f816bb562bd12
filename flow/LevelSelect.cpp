/*
 * Marks the level cards once, at the first activation, and turns a tap on a card into a
 * transition, directly or after a question. Choose decides which; ask keeps the card's index in
 * chosen_, Confirm takes it out and enters the level, and Cancel drops it. Both questions share
 * chosen_ and close_panel, so one pair of handlers answers either of them.
 */
#include "flow/LevelSelect.h"

#include <string>
#include <utility>

#include "audio/behaviour_tools.h"
#include "flow/Scense.h"
#include "flow/select_lint.h"
#include "persistence/level_in_progress.h"
#include "persistence/levels_done.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/values/record.h"

namespace game {

void LevelCard::describe(rt::RecordInfo<LevelCard>& r) {
    r.name("LevelCard")
        .field("go", &LevelCard::go)
        .field("badge", &LevelCard::badge)
        .field("done", &LevelCard::done);
}

void LevelSelect::describe(rt::ClassInfo<LevelSelect>& c) {
    c.field("cards", &LevelSelect::cards)
        .field("panel", &LevelSelect::panel)
        .field("replay", &LevelSelect::replay)
        .handler("Choose", &LevelSelect::Choose)
        .handler("Confirm", &LevelSelect::Confirm)
        .handler("Cancel", &LevelSelect::Cancel)
        .lint(lint_level_select);
}

// An empty progress matches no card, not even one whose scene name is empty. A card without a
// transition has both its marks hidden.
void LevelSelect::on_first_activation() {
    const std::string progress = level_in_progress(prefs());
    for (LevelCard& card : cards) {
        if (card.badge)
            card.badge->set_active(!progress.empty() && card.go && card.go->scene == progress);
        if (card.done) card.done->set_active(card.go && is_level_done(prefs(), card.go->scene));
    }
}

// The level in progress is compared before the finished mark. With "x" in progress, a tap on "x"
// goes straight in and a tap on "y" asks on panel, even if "y" is finished; replay asks only when
// no level is in progress.
void LevelSelect::Choose(int card) {
    if (card < 0 || static_cast<std::size_t>(card) >= cards.size()) {
        report(*this, "Choose",
               "card " + std::to_string(card) + " is outside cards, which holds " +
                   std::to_string(cards.size()));
        return;
    }
    Scense* go = cards[card].go.get();
    if (!go) {
        report(*this, "Choose",
               "cards[" + std::to_string(card) + "].go is not set; the player stays");
        return;
    }
    const std::string progress = level_in_progress(prefs());
    if (progress == go->scene) return enter(*go);
    if (!progress.empty()) {
        if (!panel)
            return report(*this, "Choose",
                          "no panel to ask before \"" + progress + "\" is lost; the player stays");
        return ask(*panel, card);
    }
    // A finished level keeps no save: going in plays it again from its start.
    if (replay && is_level_done(prefs(), go->scene)) return ask(*replay, card);
    enter(*go);
}

void LevelSelect::ask(rt::Node& question, int card) {
    chosen_ = card;
    question.set_active(true);
}

// Taking the card out leaves -1 in chosen_, so after a yes for card 2 a second press finds no card
// and enters nothing.
void LevelSelect::Confirm() {
    if (!close_panel("Confirm")) return;
    // Choose checked the index before it opened the panel; the transition may have gone since.
    const int card = std::exchange(chosen_, -1);
    Scense* go = card < 0 ? nullptr : cards[card].go.get();
    if (!go) return report(*this, "Confirm", "no card waits for an answer; the panel closes");
    enter(*go);
}

void LevelSelect::Cancel() {
    chosen_ = -1;
    close_panel("Cancel");
}

// The level mirror is raised before OnPlay, which may release the switch at once.
void LevelSelect::enter(Scense& go) {
    go.OnLevel();
    go.OnPlay();
}

// Hides both panels without asking which one is up; it fails only when neither is set.
bool LevelSelect::close_panel(const char* step) {
    if (!panel && !replay) {
        report(*this, step, "no panel to close");
        return false;
    }
    if (panel) panel->set_active(false);
    if (replay) replay->set_active(false);
    return true;
}

}  // namespace game

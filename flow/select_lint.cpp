/*
 * Checks a level select's data and reports findings through the lint context. lint_level_select
 * first goes over the cards, then the sound manager, then the two question panels, which share
 * lint_question. The panel rules work on bound calls: they ask which handlers are called from
 * inside a panel's subtree and whether something there hides it.
 */
#include "flow/select_lint.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "audio/cue_checks.h"
#include "flow/LevelSelect.h"
#include "flow/Scense.h"
#include "platform/lint/lint_context.h"

namespace game {

namespace {

// The panel counts as inside itself, so a call bound on the panel's own node is found too.
bool inside(const rt::Node& panel, const rt::Node* node) {
    return node == &panel || panel.is_ancestor_of(node);
}

// True when some entry inside `panel` calls `handler` on this component.
bool answered_inside(const rt::LintContext& ctx, const rt::Node& panel, const char* handler) {
    for (const rt::BoundCall* call : ctx.calls(handler))
        if (inside(panel, call->from.node)) return true;
    return false;
}

// True when some entry on `from` or below it hides `panel` (Node.SetActive false on it or
// above it).
bool hides(const rt::LintContext& ctx, const rt::Node& from, const rt::Node& panel) {
    // Here the target is the outer node and the panel the inner one: switching off an ancestor of
    // the panel hides it as well. A call whose target is not a Node is passed over.
    for (const rt::BoundCall* call : ctx.calls_from(from)) {
        auto* target = dynamic_cast<const rt::Node*>(call->target);
        if (call->cls == "Node" && call->handler == "SetActive" && call->arg &&
            *call->arg == false && target && inside(*target, &panel))
            return true;
    }
    for (const auto& child : from.children())
        if (hides(ctx, *child, panel)) return true;
    return false;
}

// Joins two views of the cards: the indices that Choose calls carry, and the scenes the cards lead
// to.
void lint_cards(const LevelSelect& s, rt::LintContext& ctx) {
    if (s.cards.empty()) ctx.warning("cards", "is empty: there is no level to choose");
    ctx.check_indices("Choose", {{"cards", s.cards.size()}});
    // Calls without an integer argument add nothing here, and an index past the last card matches
    // no card in the loop below.
    std::set<long long> chosen;
    for (const rt::BoundCall* call : ctx.calls("Choose"))
        if (auto k = rt::LintContext::int_arg(*call)) chosen.insert(*k);
    std::map<std::string, std::size_t> first_of;
    for (std::size_t k = 0; k < s.cards.size(); ++k) {
        const LevelCard& card = s.cards[k];
        const std::string at = rt::LintContext::entry("cards", k);
        if (!chosen.count(static_cast<long long>(k)))
            ctx.warning(
                at, "no entry calls Choose(" + std::to_string(k) + "): the card is never chosen");
        if (!card.badge)
            ctx.warning(at + ".badge",
                        "is not set: the card never shows that its level is in progress");
        // The continue keeps card.go from being dereferenced when unset, and leaves such a card
        // out of the search for shared scenes.
        if (!ctx.need(card.go, at + ".go", "the card leads nowhere")) continue;
        // emplace keeps the first index. If cards 0, 2 and 3 lead to one scene, 2 and 3 are each
        // reported against 0.
        auto [first, fresh] = first_of.emplace(card.go->scene, k);
        if (!fresh)
            ctx.warning(at + ".go",
                        "leads to \"" + card.go->scene + "\" as cards[" +
                            std::to_string(first->second) +
                            "] does: both show the badge, and neither asks of the other");
    }
}

// A question's panel: it answers yes and gives a way out.
void lint_question(rt::LintContext& ctx, const rt::Node& question, const char* field,
                   const char* yes_for) {
    if (!answered_inside(ctx, question, "Confirm"))
        ctx.error(field, "nothing inside " + question.path() + " calls Confirm: " + yes_for);
    // Hiding the panel from within is accepted in place of Cancel, but not in place of Confirm
    // above.
    if (!answered_inside(ctx, question, "Cancel") && !hides(ctx, question, question))
        ctx.error(field, "nothing inside " + question.path() +
                             " calls Cancel or hides it: the player is left behind the panel");
    if (question.active_self())
        ctx.warning(field, "is shown at the start, when no card has asked: its yes only closes it");
}

}  // namespace

void lint_level_select(const LevelSelect& s, rt::LintContext& ctx) {
    lint_cards(s, ctx);
    if (!live_sound_manager(ctx))
        ctx.error("",
                  "entering a level raises the sound manager's level mirror (Scense.OnLevel), "
                  "and neither the first scene nor this one holds a Volume");
    // A missing replay panel matters only when some card has `done` set; without one, nothing is
    // reported.
    if (s.replay)
        lint_question(ctx, *s.replay, "replay", "the player can never play a finished level again");
    else if (std::any_of(s.cards.begin(), s.cards.end(), [](const LevelCard& c) { return c.done; }))
        ctx.warning("replay", "is not set: a finished level's card plays it again without asking");
    // Unlike replay, this panel is required whatever the cards hold, and the return guards the
    // dereference below.
    if (!ctx.need(s.panel, "panel", "a card of another level than the one in progress asks on it"))
        return;
    lint_question(ctx, *s.panel, "panel", "the player can never go into the other level");
}

}  // namespace game

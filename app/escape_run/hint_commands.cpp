// The hint commands: ask for a tier as a finger would (the hint button, then the tier's button,
// through the hit test), expect what the panel or the answer shows, and follow the answers to
// the level's end.

#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "flow/HintGuide.h"
#include "platform/backends/common/tap_point.h"
#include "platform/components/button.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/world.h"

namespace app {

namespace {

// Frames a tap's timed work may take in follow-hints, at most (60 s at the usual step).
constexpr int kSettleFrames = 3000;
// Frames `hint answer` waits for the ads SDK to say there is no advert, at most.
constexpr int kAdFrames = 10;

game::HintGuide* find_guide(const rt::Node& n) {
    if (auto* g = const_cast<rt::Node&>(n).get_component<game::HintGuide>())
        return g->node()->live_and_active_in_hierarchy() ? g : nullptr;
    for (const auto& child : n.children())
        if (auto* g = find_guide(*child)) return g;
    return nullptr;
}

game::HintGuide* guide(Session& s) {
    for (rt::Node* root : s.world().roots())
        if (auto* g = find_guide(*root)) return g;
    return nullptr;
}

// A finger on the button of `node`; false with a FAIL line when none reaches it.
bool finger(Session& s, const Command& c, rt::Node* node, const std::string& what) {
    auto* b = node ? node->get_component<rt::Button>() : nullptr;
    if (!b || !b->is_clickable()) {
        s.fail(c.line, "a tap to reach " + what, "no button that can be tapped");
        return false;
    }
    bool reached = false;
    std::string blocked;
    s.frame([&](rt::World& w) {
        rt::TapPoint p = rt::find_tap_point(rt::collect_draw_items(w), *b);
        if (!p.at) {
            blocked = p.blocked_by;
            return;
        }
        reached = true;
        w.tap(*b);
    });
    if (!reached)
        s.fail(c.line, "a tap to reach " + what,
               blocked == "nothing of it is drawn" ? blocked : "it covered by " + blocked);
    return reached;
}

void settle(Session& s) {
    for (int i = 0; i < kSettleFrames; ++i) {
        rt::World& w = s.world();
        if (w.running_sequences() == 0 && !w.has_pending_scene()) break;
        s.frame();
    }
}

// Opens the panel (unless it is open) and taps the tier's button; false after a FAIL line.
bool ask(Session& s, const Command& c, const std::string& tier) {
    game::HintGuide* g = guide(s);
    if (!g) {
        s.fail(c.line, "a hint button", "no HintGuide in the scene");
        return false;
    }
    if (tier == "close") return finger(s, c, g->close_button.get(), "the hint panel's way out");
    if (!g->panel || !g->panel->live_and_active_in_hierarchy())
        if (!finger(s, c, g->button.get(), "the hint button")) return false;
    if (tier == "open") return true;
    rt::Node* b = tier == "nudge"       ? g->nudge_button.get()
                  : tier == "direction" ? g->direction_button.get()
                                        : g->answer_button.get();
    if (!finger(s, c, b, "the " + tier + " button")) return false;
    // The ads SDK answers a request in a later frame: a failed load gives the answer there.
    for (int i = 0; i < kAdFrames && g->tier() == game::HintGuide::Tier::waiting; ++i) {
        s.frame();
        if (!(g = guide(s))) break;
    }
    return true;
}

}  // namespace

void hint_command(Session& s, const Command& c) {
    const std::string& tier = c.arg(0);
    if (tier != "open" && tier != "nudge" && tier != "direction" && tier != "answer" &&
        tier != "close")
        c.error("expected open, nudge, direction, answer or close, found " + word(tier));
    ask(s, c, tier);
}

void follow_hints(Session& s, const Command& c) {
    if (!c.args.empty() && c.arg(0) != "restart") c.error("usage: follow-hints [restart]");
    // Each saved change followed by a restart, as the table's states are (unless the table goes
    // on in the world the tap left): the table's own answers, one state after the other.
    const bool restarts = !c.args.empty();
    // It follows the answers, not the adverts (hints.ads plays those): no advert is filled.
    s.host().ads().set_fill(false);
    game::HintGuide* g = guide(s);
    if (!g) return s.fail(c.line, "a hint button", "no HintGuide in the scene");
    // A shortest way's taps, and one more at each saved change at most: the way out of what the
    // saving tap left open (an inspection) before the next state's taps.
    const int most = 2 * g->taps_to_end();
    if (most < 0) return s.fail(c.line, "a hint for this state", "none in the level's table");
    std::string after;
    for (int taps = 0;;) {
        if (!ask(s, c, "answer")) return;
        g = guide(s);
        if (!g || g->tier() != game::HintGuide::Tier::answer || g->marked().empty())
            return s.fail(c.line, "the answer marking a button" + after,
                          g && g->words ? "the panel saying " + app::quoted(g->words->text())
                                        : std::string("no answer"));
        const std::string target = g->marked();
        const bool last = g->marks_end();
        if (++taps > most)
            return s.fail(c.line, "the end within " + std::to_string(most) + " taps",
                          "the answer still marking " + target);
        const std::string before = g->saved_state();
        if (!finger(s, c, s.resolve(target), target)) return;
        settle(s);
        if (restarts && !last && (g = guide(s)) && g->saved_state() != before && !g->going_on()) {
            s.restart();
            s.host().ads().set_fill(false);
            s.frame();
        }
        after = " after " + std::to_string(taps) + (taps == 1 ? " tap" : " taps") + ", the last " +
                target;
        if (last) return;
    }
}

void expect_hint(Session& s, const Command& c) {
    const std::string& kind = c.arg(0);
    if (c.args.size() != 2) c.error("usage: expect hint \"WORDS\" | expect hint-tap TARGET|-");
    game::HintGuide* g = guide(s);
    if (!g) return s.fail(c.line, "a hint button", "no HintGuide in the scene");
    if (kind == "hint") {
        std::string shown = g->panel && g->panel->live_and_active_in_hierarchy() && g->words
                                ? g->words->text()
                                : std::string();
        if (shown != c.arg(1))
            s.fail(c.line, "the hint panel saying " + app::quoted(c.arg(1)),
                   shown.empty() ? "the panel closed" : app::quoted(shown));
        return;
    }
    const std::string want = c.arg(1) == "-" ? std::string() : c.arg(1);
    if (g->marked() != want)
        s.fail(c.line, want.empty() ? "no button marked" : "the answer marking " + want,
               g->marked().empty() ? "no button marked" : "the answer marking " + g->marked());
}

}  // namespace app

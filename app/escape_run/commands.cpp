#include <cmath>
#include <limits>
#include <map>

#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "platform/backends/common/tap_point.h"
#include "platform/backends/headless/headless_services.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/storage/pref_store.h"

namespace app {

namespace {

// Both bounds are inclusive, and usage is the text shown when the count falls outside them.
struct CommandRule {
    std::size_t min_args;
    std::size_t max_args;
    const char* usage;
    void (*run)(Session&, const Command&);
};

bool on_off(const Command& c, const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    // The parameter hides the function word, hence the app:: in front. Callers count on c.error
    // not returning, as there is no value to give for another word.
    c.error("expected on or off, found " + app::word(word));
}

// A finger's tap: it reaches the button only where the window's hit test leads a press to it.
// A hidden or disabled button clicks nothing, as for a player.
void tap(Session& s, const Command& c) {
    const std::string& target = c.arg(0);
    s.frame([&](rt::World& w) {
        // The node is looked up in the event stage, where the player's tap lands.
        rt::Node* n = s.resolve(target);
        if (!n) return s.fail(c.line, "a button on " + target, "no node " + target);
        auto* button = n->get_component<rt::Button>();
        if (!button) return s.fail(c.line, "a button on " + target, "no Button on " + target);
        if (button->is_enabled() && n->live_and_active_in_hierarchy()) {
            rt::TapPoint p = rt::find_tap_point(rt::collect_draw_items(w), *button);
            if (!p.at)
                return s.fail(c.line, "a tap to reach " + target,
                              p.blocked_by == "nothing of it is drawn"
                                  ? p.blocked_by
                                  : "it covered by " + p.blocked_by);
        }
        w.tap(*button);
    });
}

// The button's click with no finger: for fixtures whose buttons have no picture, and the few
// scripts that must reach a button behind a cover.
void click(Session& s, const Command& c) {
    const std::string& target = c.arg(0);
    s.frame([&](rt::World& w) {
        rt::Node* n = s.resolve(target);
        if (!n) return s.fail(c.line, "a button on " + target, "no node " + target);
        auto* button = n->get_component<rt::Button>();
        if (!button) return s.fail(c.line, "a button on " + target, "no Button on " + target);
        w.tap(*button);
    });
}

void press(Session& s, const Command&) {
    s.frame([](rt::World& w) { w.press_primary(); });
}

void wait(Session& s, const Command& c) {
    auto seconds = parse_number(c.arg(0));
    if (!seconds) c.error("expected seconds, found " + word(c.arg(0)));
    // Rounds to the nearest whole frame: with a step of 0.02, wait 1.5 runs 75 frames, and wait
    // 0.005 comes to 0.25 and runs none.
    long long frames = std::llround(*seconds / s.dt());
    for (long long i = 0; i < frames; ++i) s.frame();
}

void frames(Session& s, const Command& c) {
    auto n = parse_integer(c.arg(0));
    // Zero is accepted and runs no frame.
    if (!n || *n < 0) c.error("expected a number of frames, found " + word(c.arg(0)));
    for (long long i = 0; i < *n; ++i) s.frame();
}

void background(Session& s, const Command&) {
    s.frame([](rt::World& w) { w.set_paused(true); });
}

void foreground(Session& s, const Command&) {
    s.frame([](rt::World& w) { w.set_paused(false); });
}

void network(Session& s, const Command& c) {
    bool on = on_off(c, c.arg(0));
    // The headless network may be absent, and the ads service is told separately, so both have to
    // change together.
    if (auto* net = s.host().headless_network()) net->online = on;
    s.host().ads().set_network(on);
}

void ads(Session& s, const Command& c) {
    // The player closes the full-screen ad; its `closed` comes with the next frame.
    if (c.arg(0) == "close" && c.args.size() == 1) return s.host().ads().close_showing();
    // The table lets one or two arguments through, so a bare "ads fill" and an "ads close" with an
    // extra word are both caught here.
    if (c.arg(0) != "fill" || c.args.size() != 2)
        c.error("expected \"ads fill on|off\" or \"ads close\"");
    s.host().ads().set_fill(on_off(c, c.arg(1)));
}

// A stand-in for a full device: every write fails as there, until `disk ok`.
void disk(Session& s, const Command& c) {
    if (c.arg(0) != "full" && c.arg(0) != "ok")
        c.error("expected full or ok, found " + word(c.arg(0)));
    s.world().files().set_disk_full(c.arg(0) == "full");
}

void screen(Session& s, const Command& c) {
    auto w = parse_number(c.arg(0));
    auto h = parse_number(c.arg(1));
    // Both numbers are checked before the world is touched, so a bad height does not leave a new
    // width behind.
    if (!w || !h || *w <= 0 || *h <= 0) c.error("expected a width and a height");
    s.world().set_screen_size({static_cast<float>(*w), static_cast<float>(*h)});
}

// Between frames, as a behaviour's change would be: the store reaches the disk at the end of the
// next frame, or when a restart, a file check or the end of the run flushes it.
void pref(Session& s, const Command& c) {
    if (!s.world().has_prefs()) c.error("there is no preference store");
    rt::PrefStore& prefs = s.world().prefs();
    const std::string& key = c.arg(0);
    // The whole token is needed, not just its text, because the quotes decide the type: 5 is
    // stored as an int, "5" as a string, a bare - removes the key and "-" is stored as a string.
    const Token& value = c.args.at(1);
    if (value.quoted) return prefs.set_string(key, value.text);
    if (value.text == "-") return prefs.remove(key);
    auto n = parse_integer(value.text);
    if (!n) return prefs.set_string(key, value.text);
    // Checked before the cast, which would otherwise change the value: 2147483648 is one more than
    // a 32-bit int holds.
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        c.error("the integer " + value.text + " does not fit in 32 bits");
    prefs.set_int(key, static_cast<int>(*n));
}

void dump(Session& s, const Command& c) {
    if (c.args.empty()) return dump_tree(s.world(), nullptr);
    rt::Node* n = s.resolve(c.arg(0));
    if (!n) return s.fail(c.line, "a node " + c.arg(0) + " to dump", "no node " + c.arg(0));
    dump_tree(s.world(), n);
}

const std::map<std::string, CommandRule, std::less<>>& rules() {
    static const std::map<std::string, CommandRule, std::less<>> table{
        {"tap", {1, 1, "tap TARGET", tap}},
        {"click", {1, 1, "click TARGET", click}},
        {"press", {0, 0, "press", press}},
        {"wait", {1, 1, "wait SECONDS", wait}},
        {"frames", {1, 1, "frames N", frames}},
        {"background", {0, 0, "background", background}},
        {"foreground", {0, 0, "foreground", foreground}},
        {"network", {1, 1, "network on|off", network}},
        {"ads", {1, 2, "ads fill on|off | ads close", ads}},
        {"disk", {1, 1, "disk full|ok", disk}},
        {"screen", {2, 2, "screen W H", screen}},
        {"pref", {2, 2, "pref KEY VALUE", pref}},
        {"dump", {0, 1, "dump [TARGET]", dump}},
        {"hint", {1, 1, "hint open|nudge|direction|answer|close", hint_command}},
        {"follow-hints", {0, 1, "follow-hints [restart]", follow_hints}},
    };
    return table;
}

}  // namespace

void run_command(Session& s, const Command& c) {
    auto it = rules().find(c.name);
    if (it == rules().end()) c.error("unknown command " + word(c.name));
    const CommandRule& rule = it->second;
    if (c.args.size() < rule.min_args || c.args.size() > rule.max_args)
        c.error(std::string("usage: ") + rule.usage);
    rule.run(s, c);
}

}  // namespace app

/*
 * Checks one expect line of a script against the state of the running game. run_expect picks a
 * rule by the first argument, checks the argument count and hands the rule a Check, through which
 * it reads arguments, finds its target and reports. A malformed line goes to Command::error, which
 * does not return; an expectation that does not hold goes to Session::fail and the check simply
 * ends. Expectations about links, sounds and ads read histories from marks kept in the session's
 * since_start and move those marks, so their order in a script matters.
 */
#include <algorithm>
#include <map>

#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/view.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/headless/headless_services.h"
#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace app {

namespace {

// What one expectation reads: the session, the line, its arguments after the kind.
struct Check {
    Session& s;
    const Command& c;
    std::string kind;

    // Shifted by one because the command's first argument is the kind: in "expect pos door 3 4",
    // arg(0) is door and arg(1) is 3. Code that needs the Token itself, for its quoted flag, goes
    // to c.args and has to count the kind.
    const std::string& arg(std::size_t i) const { return c.arg(i + 1); }
    // A FAIL line unless the expectation holds.
    void result(bool holds, const std::string& expected, const std::string& found) const {
        if (!holds) s.fail(c.line, expected, found);
    }
    // The target node, or a FAIL line and nullptr.
    rt::Node* node(const std::string& expected) const {
        // The expected text is passed in because a missing node is reported here, before the
        // caller has anything to compare.
        rt::Node* n = s.resolve(arg(0));
        if (!n) s.fail(c.line, expected, "no node " + arg(0));
        return n;
    }
    // Null means that a FAIL line has been written already, for the node or for the component, so
    // callers just skip their comparison; reporting again would give two lines for one
    // expectation.
    template <class T>
    T* component(const std::string& expected) const {
        rt::Node* n = node(expected);
        if (!n) return nullptr;
        T* t = n->template get_component<T>();
        if (!t) s.fail(c.line, expected, "no " + T::static_type_name() + " on " + arg(0));
        return t;
    }
    double number(std::size_t i) const {
        auto v = parse_number(arg(i));
        // The error call does not return, which is what makes reading *v below valid. A bad number
        // is a mistake in the script, not a failed expectation.
        if (!v) c.error("expected a number, found " + word(arg(i)));
        return *v;
    }
};

// The texture is null when the component shows no picture, which is a valid answer and differs
// from having no such component at all.
struct Picture {
    rt::Texture* texture = nullptr;
    rt::Color color;
};

// The Image, else the SpriteImage, of the target.
std::optional<Picture> picture(const Check& k, const std::string& expected) {
    rt::Node* n = k.node(expected);
    if (!n) return std::nullopt;
    if (auto* i = n->get_component<rt::Image>()) return Picture{i->texture(), i->color()};
    if (auto* i = n->get_component<rt::SpriteImage>()) return Picture{i->sprite(), i->color()};
    k.s.fail(k.c.line, expected, "no Image on " + k.arg(0));
    return std::nullopt;
}

// Serves both active and inactive: the kind is itself the wanted state and is compared with the
// word for the state found. It asks active_self(), not the live_and_active_in_hierarchy() that the
// tap command requires.
void active(const Check& k) {
    std::string expected = k.arg(0) + " " + k.kind;
    if (rt::Node* n = k.node(expected)) {
        std::string found = n->active_self() ? "active" : "inactive";
        k.result(found == k.kind, expected, found);
    }
}

// Works as active() does, with the kind as the wanted word. Only the button is asked; whether its
// node is active plays no part.
void enabled(const Check& k) {
    std::string expected = k.arg(0) + " " + k.kind;
    if (auto* b = k.component<rt::Button>(expected)) {
        std::string found = b->is_enabled() ? "enabled" : "disabled";
        k.result(found == k.kind, expected, found);
    }
}

void texture(const Check& k) {
    const std::string& want = k.arg(1);
    std::string expected = k.arg(0) + " texture " + word(want);
    if (auto p = picture(k, expected)) {
        rt::Texture* t = p->texture;
        // A texture may be named by its name or its path. The dash matches only where there is no
        // texture.
        bool holds = t ? want == t->name() || want == t->path() : want == "-";
        k.result(holds, expected, "texture " + (t ? word(t->name()) : "-"));
    }
}

void text(const Check& k) {
    std::string expected = k.arg(0) + " text " + quoted(k.arg(1));
    if (auto* t = k.component<rt::Text>(expected))
        k.result(t->text() == k.arg(1), expected, "text " + quoted(t->text()));
}

void tint(const Check& k) {
    // The numbers are read before the node is looked up, so a malformed line is reported as such
    // even when the target is missing too.
    double want[4] = {k.number(1), k.number(2), k.number(3), k.number(4)};
    std::string expected = k.arg(0) + " tint";
    for (double v : want) expected += " " + format_number(v);
    if (auto p = picture(k, expected)) {
        double got[4] = {p->color.r, p->color.g, p->color.b, p->color.a};
        std::string found = "tint";
        bool holds = true;
        // The loop goes on after a mismatch so that the FAIL line shows the whole colour found,
        // not just the part up to the first difference.
        for (int i = 0; i < 4; ++i) {
            holds = holds && near(got[i], want[i]);
            found += " " + format_number(got[i]);
        }
        k.result(holds, expected, found);
    }
}

void parent(const Check& k) {
    const std::string& want = k.arg(1);
    std::string expected = k.arg(0) + " parent " + want;
    rt::Node* n = k.node(expected);
    if (!n) return;
    rt::Node* p = nullptr;
    // With a dash p stays null, which then matches a node without a parent. A parent that cannot
    // be resolved has to fail here, since its null would otherwise match such a node as well.
    if (want != "-" && !(p = k.s.resolve(want)))
        return k.s.fail(k.c.line, expected, "no node " + want);
    k.result(n->parent() == p, expected, "parent " + (n->parent() ? n->parent()->path() : "-"));
}

// The x and y of one of the node's local vectors: its scale or its position.
void local_xy(const Check& k, rt::Vec3 rt::RectTransform::*member) {
    double x = k.number(1), y = k.number(2);
    std::string expected =
        k.arg(0) + " " + k.kind + " " + format_number(x) + " " + format_number(y);
    if (rt::Node* n = k.node(expected)) {
        // The member pointer chooses between scale and pos, so both kinds share the parsing and
        // the report. z is not compared.
        const rt::Vec3& v = n->rect().*member;
        k.result(near(v.x, x) && near(v.y, y), expected,
                 k.kind + " " + format_number(v.x) + " " + format_number(v.y));
    }
}

void scale(const Check& k) {
    local_xy(k, &rt::RectTransform::scale);
}

void pos(const Check& k) {
    local_xy(k, &rt::RectTransform::pos);
}

// The angle is compared as it is stored, with no turns added or taken off here: a node at -90 does
// not match an expected 270.
void rotation(const Check& k) {
    double degrees = k.number(1);
    std::string expected = k.arg(0) + " rotation " + format_number(degrees);
    if (rt::Node* n = k.node(expected)) {
        float r = n->rect().rotation;
        k.result(near(r, degrees), expected, "rotation " + format_number(r));
    }
}

// Every picture and label drawn of the node and its children lies whole within the screen, as
// the window shows it at the screen's size.
void onscreen(const Check& k) {
    std::string expected = k.arg(0) + " on the screen";
    rt::Node* n = k.node(expected);
    if (!n) return;
    rt::World& w = k.s.world();
    const rt::Vec2 screen = w.screen_size();
    // The view is built from the world's screen size, which the script's screen command sets, so
    // the same node can pass at one size and fail at another.
    const rt::View view = rt::View::of(w, static_cast<int>(screen.x), static_cast<int>(screen.y));
    bool drawn = false;
    for (const rt::DrawItem& item : rt::collect_draw_items(w)) {
        // Items of other nodes are skipped; what is left belongs to the node itself or to
        // something below it.
        if (item.node != n && !n->is_ancestor_of(item.node)) continue;
        drawn = true;
        // Visits the four corners: an item of 100 by 40 is tested at -50 and 50 across and at -20
        // and 20 up and down, in its own coordinates. With the corners inside a rectangle, what
        // lies between them is inside too.
        for (float u : {-1.f, 1.f})
            for (float v : {-1.f, 1.f}) {
                rt::Vec2 px = view.to_pixels(item.at({u * item.size.x / 2, v * item.size.y / 2}));
                // Half a pixel of slack: an edge on the screen's edge is on it.
                rt::View inner = view;
                // Moving the origin back by half a pixel and adding a whole one to the size gives
                // half a pixel on both sides: a view from 0 to 800 accepts -0.5 to 800.5.
                inner.origin = {view.origin.x - 0.5f, view.origin.y - 0.5f};
                inner.width += 1;
                inner.height += 1;
                // The first corner outside ends the check, so a node with several items off the
                // screen still gives one FAIL line.
                if (!inner.on_screen(px))
                    return k.s.fail(k.c.line, expected,
                                    item.node->path() + " reaches pixel " + format_number(px.x) +
                                        " " + format_number(px.y) + " of a screen of " +
                                        format_number(screen.x) + " x " + format_number(screen.y));
            }
    }
    // Without this a hidden node would pass, as the loop would find no item to object to.
    if (!drawn) k.s.fail(k.c.line, expected, "nothing of it is drawn");
}

// A vertex of the label's triangle stream (six a character), as drawn: after its modifiers.
void vertex(const Check& k) {
    // A negative index has to be refused here, before the cast to an unsigned type below would
    // turn it into a huge one.
    auto index = parse_integer(k.arg(1));
    if (!index || *index < 0) k.c.error("expected a vertex index, found " + word(k.arg(1)));
    double x = k.number(2), y = k.number(3);
    std::string at = "vertex " + k.arg(1) + " at ";
    std::string expected = k.arg(0) + " " + at + format_number(x) + " " + format_number(y);
    if (auto* t = k.component<rt::Text>(expected)) {
        auto stream = t->mesh().stream();
        // An index past the stream is a FAIL that tells the vertex count, since a label may just
        // hold less text than the script assumes. A stream of 12 vertices, two characters, takes 0
        // to 11.
        if (static_cast<std::size_t>(*index) >= stream.size())
            return k.s.fail(k.c.line, expected, std::to_string(stream.size()) + " vertices");
        const rt::Vec3& p = stream[*index].pos;
        k.result(near(p.x, x) && near(p.y, y), expected,
                 at + format_number(p.x) + " " + format_number(p.y));
    }
}

// Reads the source's state at this moment, unlike heard and unheard, which go by what was recorded
// when a clip started.
void muted(const Check& k) {
    std::string expected = k.arg(0) + " " + k.kind;
    if (auto* a = k.component<rt::AudioSource>(expected)) {
        std::string found = a->is_muted() ? "muted" : "unmuted";
        k.result(found == k.kind, expected, found);
    }
}

// "what a, b, c", or `none` when there are no entries.
std::string listing(const std::string& what, const std::vector<std::string>& entries,
                    const std::string& none) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? what + " " : ", ") + e;
    return out.empty() ? none : out;
}

// Entries recorded since the previous expect of the same kind; `index` moves to the end.
void since(const Check& k, const std::vector<std::string>& all, std::size_t& index,
           const std::string& what, const std::string& none) {
    // The mark is clamped because the list can be shorter than it, as when an empty one stands in
    // for an absent browser.
    std::vector<std::string> recent(all.begin() + std::min(index, all.size()), all.end());
    // The mark moves whether the expectation holds or not, and past entries that were not asked
    // for. After links A and B, "expect opened A" uses up both, and "expect opened B" right after
    // it fails.
    index = all.size();
    bool holds = std::find(recent.begin(), recent.end(), k.arg(0)) != recent.end();
    k.result(holds, what + " " + k.arg(0), listing(what, recent, none));
}

void opened(const Check& k) {
    // Without a headless browser the list is empty, so the expectation fails with "no link
    // opened".
    auto* browser = k.s.host().headless_browser();
    since(k, browser ? browser->opened : std::vector<std::string>{}, k.s.since_start.opened_index,
          "opened", "no link opened");
}

// Clips started since the previous sound expectation; the mark moves to the end.
std::vector<std::string> sounds_since_mark(Session& s) {
    // With no headless audio the result is empty, so silence holds and sound fails.
    auto* audio = s.host().headless_audio();
    if (!audio) return {};
    auto played = audio->played(s.since_start.sound_index);
    // The mark counts audio events, stops included, not clips; the sound, silence, heard, unheard
    // and stopped expectations share it.
    s.since_start.sound_index = audio->events().size();
    return played;
}

void sound(const Check& k) {
    // The list already starts at the mark, and the session's own mark has been moved, so since()
    // gets a throwaway index of zero.
    std::size_t index = 0;
    since(k, sounds_since_mark(k.s), index, "sound", "no sound played");
}

void silence(const Check& k) {
    // Clips that break the silence are used up as well: the next sound expectation does not see
    // them again.
    auto played = sounds_since_mark(k.s);
    k.result(played.empty(), "silence", listing("sound", played, ""));
}

// The clip started on an unmuted (heard) or a muted (unheard) source since the previous sound
// expectation; the mark moves to the end.
void heard(const Check& k) {
    bool muted = k.kind == "unheard";
    bool holds = false;
    std::vector<std::string> started;
    if (auto* audio = k.s.host().headless_audio()) {
        const auto& events = audio->events();
        // Any matching start since the mark is enough, but the loop runs to the end so that a FAIL
        // line can list what did start, with the muted ones marked.
        for (std::size_t i = std::min(k.s.since_start.sound_index, events.size());
             i < events.size(); ++i) {
            const rt::AudioEvent& e = events[i];
            if (e.kind != rt::AudioEvent::Kind::play && e.kind != rt::AudioEvent::Kind::one_shot)
                continue;
            // The mute state is the one recorded with the event, so muting the source afterwards
            // does not change the answer.
            holds = holds || (e.clip == k.arg(0) && e.muted == muted);
            started.push_back(e.clip + (e.muted ? " muted" : ""));
        }
        k.s.since_start.sound_index = events.size();
    }
    k.result(holds, k.kind + " " + k.arg(0), listing("sound", started, "no sound played"));
}

// The target's AudioSource was stopped since the previous sound expectation; the mark moves just
// past that stop, so that the next sound expectation sees what started after it.
void stopped(const Check& k) {
    std::string expected = k.arg(0) + " stopped";
    auto* source = k.component<rt::AudioSource>(expected);
    auto* audio = k.s.host().headless_audio();
    if (!source) return;
    if (!audio) return k.result(false, expected, "no sound device");
    const auto& events = audio->events();
    // Only a stop of this very source counts, matched by its id. Starts passed on the way are used
    // up: after play A, stop A, play B the mark lands on 2, where "expect sound B" still holds but
    // "expect sound A" fails.
    for (std::size_t i = std::min(k.s.since_start.sound_index, events.size()); i < events.size();
         ++i) {
        if (events[i].kind == rt::AudioEvent::Kind::stop && events[i].source == source->id()) {
            k.s.since_start.sound_index = i + 1;
            return;
        }
    }
    // With no stop found the mark goes to the end, as after other sound expectations.
    k.s.since_start.sound_index = events.size();
    k.result(false, expected, "no stop");
}

void clip(const Check& k) {
    const std::string& want = k.arg(1);
    std::string expected = k.arg(0) + " clip " + word(want);
    if (auto* a = k.component<rt::AnimationPlayer>(expected)) {
        const std::string& last = a->last_played();
        std::string found = "clip -";
        if (!last.empty())
            found = "clip " + word(last) + (a->is_playing() ? ", playing" : ", stopped");
        // The last clip played counts even when it has finished; whether it is still playing
        // appears only in the FAIL line. The dash matches a player that has no last clip.
        k.result(last.empty() ? want == "-" : want == last, expected, found);
    }
}

// The ads SDK's history from the mark on, each entry quoted.
std::vector<std::string> ads_events(const std::vector<std::string>& history, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < history.size(); ++i) out.push_back(quoted(history[i]));
    return out;
}

// The event happened since the mark; the mark moves past it, so later events stay for the next
// ads expectation. On a FAIL the mark moves to the end.
void ads_event(const Check& k) {
    const auto& history = k.s.host().ads().history();
    // Clamped so that begin() + from below stays within the history.
    std::size_t from = std::min(k.s.since_start.ads_index, history.size());
    auto hit = std::find(history.begin() + from, history.end(), k.arg(0));
    // With the mark at 0 and the wanted event at index 1 of three, the mark becomes 2 and the
    // third event is left for the next ads expectation. The event at index 0 is skipped for good,
    // so a script has to ask in the order of the history.
    k.s.since_start.ads_index =
        hit == history.end() ? history.size() : static_cast<std::size_t>(hit - history.begin()) + 1;
    // The list starts at the old mark, kept in from, so a FAIL line shows what was searched
    // although the mark has moved on.
    k.result(hit != history.end(), "ads " + quoted(k.arg(0)),
             listing("ads", ads_events(history, from), "no ads event"));
}

void no_ads(const Check& k) {
    // The table's key is just the word "no", so the word after it has to be checked here.
    if (k.arg(0) != "ads") k.c.error("usage: expect no ads");
    const auto& history = k.s.host().ads().history();
    std::size_t from = std::min(k.s.since_start.ads_index, history.size());
    // Events that break the expectation are used up with it, so a later ads expectation sees only
    // newer ones.
    k.s.since_start.ads_index = history.size();
    k.result(from == history.size(), "no ads", listing("ads", ads_events(history, from), ""));
}

void scene(const Check& k) {
    const std::string& active = k.s.host().scenes().active_scene();
    k.result(active == k.arg(0), "scene " + k.arg(0), "scene " + active);
}

void pref(const Check& k) {
    const std::string& key = k.arg(0);
    // The Token is needed here, not just its text: a bare dash means that the key is absent, while
    // a quoted one is a string of one dash.
    const Token& value = k.c.args.at(2);
    std::string expected =
        "pref " + word(key) + " " + (value.quoted ? quoted(value.text) : value.text);
    // The stored form tells an int from a string.
    auto stored = nlohmann::json::parse(k.s.world().prefs().serialise(), nullptr, false);
    // The parse is told not to throw; text that is not valid JSON gives a value that is no object,
    // and is then handled like a store without the key.
    auto it = stored.is_object() ? stored.find(key) : stored.end();
    std::string found = "pref " + word(key) + " ";
    bool holds = false;
    if (!stored.is_object() || it == stored.end()) {
        holds = value.text == "-" && !value.quoted;
        found += "-";
    } else if (it->is_number_integer()) {
        auto want = parse_integer(value.text);
        holds = want && *want == it->get<long long>();
        found += it->dump();
    } else {
        holds = it->is_string() && it->get<std::string>() == value.text;
        found += it->is_string() ? quoted(it->get<std::string>()) : it->dump();
    }
    k.result(holds, expected, found);
}

void file(const Check& k) {
    const std::string& state = k.arg(1);
    if (state != "present" && state != "missing") k.c.error("expected present or missing");
    // Changes still held in memory are written first, or a file that the game has already asked
    // for could be reported missing.
    k.s.world().flush();
    bool present = k.s.world().files().exists(k.s.world().save_dir() / k.arg(0));
    std::string found = present ? "present" : "missing";
    k.result(found == state, "file " + word(k.arg(0)) + " " + state, found);
}

// After a flush, so that what the writer's last try found is what the player sees.
void notice(const Check& k) {
    k.s.world().flush();
    const std::string& shown = k.s.world().save_notice();
    const Token& text = k.c.args.at(1);
    // A bare dash asks for no notice at all, while a quoted one asks for a notice with that text.
    const std::string want = text.quoted || text.text != "-" ? text.text : std::string();
    k.result(shown == want, want.empty() ? "no notice" : "notice " + quoted(want),
             shown.empty() ? "no notice" : "notice " + quoted(shown));
}

void log_line(const Check& k) {
    bool holds = false;
    // The search covers the lines the log holds, with no mark, so one line can satisfy several
    // expectations. The text has to match whole, not in part.
    for (const auto& l : k.s.world().log().lines()) holds = holds || l.text == k.arg(0);
    k.result(holds, "log " + quoted(k.arg(0)), "no such line");
}

void ran(const Check& k) {
    // The set is only looked at, not emptied, so the same call can be expected again later.
    k.result(k.s.since_start.entries_run.contains(k.arg(0)), "ran " + quoted(k.arg(0)),
             "no such call");
}

void errors(const Check& k) {
    auto want = parse_integer(k.arg(0));
    if (!want || *want < 0) k.c.error("expected a count, found " + word(k.arg(0)));
    // This is the log's running count and not the errors since the last expectation: after one
    // error, "expect errors 1" goes on holding until a second is logged.
    int found = k.s.world().log().error_count();
    k.result(found == *want, "errors " + k.arg(0), "errors " + std::to_string(found));
}

struct ExpectRule {
    // The number of arguments after the kind, which run_expect allows for by adding one.
    std::size_t args;
    const char* usage;
    void (*run)(const Check&);
};

const std::map<std::string, ExpectRule, std::less<>>& rules() {
    // Built on the first call and kept. Opposite words such as active and inactive share a
    // function, which tells them apart by Check::kind.
    static const std::map<std::string, ExpectRule, std::less<>> table{
        {"active", {1, "expect active TARGET", active}},
        {"inactive", {1, "expect inactive TARGET", active}},
        {"enabled", {1, "expect enabled TARGET", enabled}},
        {"disabled", {1, "expect disabled TARGET", enabled}},
        {"texture", {2, "expect texture TARGET NAME", texture}},
        {"text", {2, "expect text TARGET \"TEXT\"", text}},
        {"tint", {5, "expect tint TARGET R G B A", tint}},
        {"parent", {2, "expect parent TARGET PARENT", parent}},
        {"scale", {3, "expect scale TARGET X Y", scale}},
        {"pos", {3, "expect pos TARGET X Y", pos}},
        {"rotation", {2, "expect rotation TARGET DEGREES", rotation}},
        {"vertex", {4, "expect vertex TARGET INDEX X Y", vertex}},
        {"onscreen", {1, "expect onscreen TARGET", onscreen}},
        {"muted", {1, "expect muted TARGET", muted}},
        {"unmuted", {1, "expect unmuted TARGET", muted}},
        {"opened", {1, "expect opened URL", opened}},
        {"scene", {1, "expect scene NAME", scene}},
        {"pref", {2, "expect pref KEY VALUE", pref}},
        {"file", {2, "expect file NAME present|missing", file}},
        {"sound", {1, "expect sound CLIP", sound}},
        {"silence", {0, "expect silence", silence}},
        {"heard", {1, "expect heard CLIP", heard}},
        {"unheard", {1, "expect unheard CLIP", heard}},
        {"stopped", {1, "expect stopped TARGET", stopped}},
        {"clip", {2, "expect clip TARGET NAME", clip}},
        {"ads", {1, "expect ads \"EVENT\"", ads_event}},
        {"no", {1, "expect no ads", no_ads}},
        {"log", {1, "expect log \"TEXT\"", log_line}},
        {"notice", {1, "expect notice \"TEXT\"|-", notice}},
        {"errors", {1, "expect errors N", errors}},
        {"ran", {1, "expect ran \"Class.Handler\"", ran}},
    };
    return table;
}

}  // namespace

void expect_field(Session& s, const Command& c);

void run_expect(Session& s, const Command& c) {
    if (c.args.empty()) c.error("usage: expect KIND ...");
    const std::string& kind = c.arg(0);
    // field, hint and hint-tap are passed on before the table is searched, so its argument count
    // does not apply to them and they receive the whole command.
    if (kind == "field") return expect_field(s, c);
    if (kind == "hint" || kind == "hint-tap") return expect_hint(s, c);
    auto it = rules().find(kind);
    if (it == rules().end()) c.error("unknown expectation " + word(kind));
    // The count has to match exactly: pos takes 3, so "expect pos door 3 4" has to carry 4
    // arguments with the kind. This lets the rules read their arguments by index without checking
    // first.
    if (c.args.size() != it->second.args + 1) c.error(std::string("usage: ") + it->second.usage);
    it->second.run(Check{s, c, kind});
}

}  // namespace app

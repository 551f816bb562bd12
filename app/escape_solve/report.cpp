/*
 * Prints a finished search as a script in which the walkthrough's lines are commands and the
 * findings are comments. print_solution sets the order: summary, walkthrough, dead ends, bounds,
 * further counts, verdict. Ways come from way_to as pairs of a state and the taps made from it,
 * written as commands by print_way or on one line by taps_in_line. Whether print_bounds met a
 * bound decides both the verdict's wording and the exit status, since a search cut short proves
 * nothing about what it did not see.
 */
#include "app/escape_solve/report.h"

#include <algorithm>
#include <set>

#include "app/escape_run/values.h"

namespace app {

namespace {

// Only 1 takes the singular, so zero reads "0 taps". The words may carry a verb, as in "saved
// state was".
std::string plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A tap's target as a script line takes it: "#id" and paths stand as they are.
std::string target_word(const std::string& target) {
    // An empty target, a lone "#", or one with whitespace, a quote or a backslash is quoted;
    // "Canvas/Door" stays bare and "Canvas/Old Door" does not.
    bool plain = !target.empty() && target != "#" &&
                 target.find_first_of(" \t\r\n\"\\") == std::string::npos;
    return plain ? target : quoted(target);
}

void line(std::FILE* out, const std::string& text) {
    // The text goes in as an argument, so a percent sign in a node's name is not read as a format.
    std::fprintf(out, "%s\n", text.c_str());
}

// The taps of the way into state `id`, on one line: "tap #a; tap #b; restart; tap #c", a kill
// on the way said where it comes.
std::string taps_in_line(const Solution& s, int id,
                         const std::vector<std::pair<int, std::vector<Tap>>>& way) {
    std::string text;
    for (std::size_t i = 0; i < way.size(); ++i) {
        // The first part starts from the new game and needs no restart, and a part that goes on
        // continues in the world its last tap left.
        if (i > 0 && !s.states[way[i].first].going_on) text += "; restart";
        for (const Tap& tap : way[i].second)
            text += (text.empty() ? "" : "; ") + std::string("tap ") + target_word(tap.target);
        // Part i's taps lead into the state where part i + 1 starts, and the last part's into `id`
        // itself, so a kill is named after the taps that it cuts short.
        const SavedState& into = s.states[i + 1 < way.size() ? way[i + 1].first : id];
        if (!into.kill.empty()) text += " (" + into.kill + ")";
    }
    return text;
}

long long tap_count(const std::vector<std::pair<int, std::vector<Tap>>>& way) {
    long long n = 0;
    for (const auto& part : way) n += static_cast<long long>(part.second.size());
    return n;
}

void print_walkthrough(const Solution& s, const NewGame& start, std::FILE* out) {
    // way_to stops at the state from which the end was found, so that state's own taps to the end
    // are added as a last part. Needs end_state >= 0, as `end` is read without a check. If the new
    // game itself reaches the end, this is the only part.
    auto way = way_to(s, s.end_state);
    const SavedState& last = s.states[s.end_state];
    way.push_back({s.end_state, *last.local.end});
    print_way(s, start, way, out);
    // The closing check makes a replay confirm that the level ended.
    line(out, last.local.end_check);
}

// One line per bound the search met; false when it met none.
bool print_bounds(const Solution& s, const SearchBounds& b, std::FILE* out) {
    // `deep` counts states and `beyond` the worlds left over in them: two states with 3 and 4 such
    // worlds print as 2 saved states and 7 worlds. The set names a button once however many states
    // met it.
    long long deep = 0, beyond = 0, settles = 0;
    std::set<std::string> unnamed;
    for (const SavedState& state : s.states) {
        if (!state.searched) continue;
        if (state.local.beyond_depth > 0) ++deep;
        beyond += state.local.beyond_depth;
        settles += state.local.settle_cuts;
        unnamed.insert(state.local.unnamed.begin(), state.local.unnamed.end());
    }
    if (deep > 0)
        line(out, "# bound: depth " + std::to_string(b.depth) + " reached from " +
                      plural(deep, "saved state", "saved states") + ": " +
                      plural(beyond, "world", "worlds") +
                      " at the last depth were not searched further");
    if (s.time_cap) {
        long long partly = 0;
        // Each state adds 0 or 1: those whose own search ran out of time, as opposed to those
        // found but never begun, which the difference below counts. With 12 found and 9 searched,
        // that is 3.
        for (const SavedState& state : s.states) partly += state.searched && state.local.timed_out;
        line(out, "# bound: the time cap " + std::to_string(b.seconds) +
                      " s was reached: " + plural(partly, "saved state was", "saved states were") +
                      " searched in part, " +
                      plural(static_cast<long long>(s.states.size() - s.searched),
                             "saved state found was", "saved states found were") +
                      " not searched");
    }
    if (s.state_cap)
        line(out, "# bound: the state cap " + std::to_string(b.state_cap) + " was reached: " +
                      plural(static_cast<long long>(s.states.size() - s.searched),
                             "saved state found was", "saved states found were") +
                      " not searched");
    if (settles > 0)
        line(out, "# bound: timed work still ran " + format_number(b.settle_seconds) + " s after " +
                      plural(settles, "tap", "taps") +
                      "; the search went on without waiting for it");
    if (!unnamed.empty()) {
        std::string names;
        for (const auto& n : unnamed) names += (names.empty() ? "" : ", ") + n;
        line(out, "# bound: buttons that no id or path names apart were not tapped: " + names);
    }
    // Has to name the same conditions as the lines above: a bound missing here would let the
    // caller claim a proof.
    return deep > 0 || s.time_cap || s.state_cap || settles > 0 || !unnamed.empty();
}

}  // namespace

void print_way(const Solution& s, const NewGame& start,
               const std::vector<std::pair<int, std::vector<Tap>>>& way, std::FILE* out) {
    // Non-empty setup lines end in a restart of their own, so the first part below does not write
    // another.
    for (const std::string& setup : start.setup) line(out, setup);
    for (std::size_t i = 0; i < way.size(); ++i) {
        const SavedState& part = s.states[way[i].first];
        // A part that goes on gets neither a restart nor start frames, since its game is already
        // running.
        if (!part.going_on) {
            // The frames before it are the kill's moment; the restart finds what it left.
            if (!part.kill.empty()) line(out, "# " + part.kill);
            if (i > 0) line(out, "restart");
            // Lets the restarted game run up to the moment of the first tap, as it did in the
            // search.
            if (part.local.start_frames > 0)
                line(out, "frames " + std::to_string(part.local.start_frames));
        }
        for (const Tap& tap : way[i].second) {
            line(out, "tap " + target_word(tap.target));
            if (tap.frames > 0) line(out, "frames " + std::to_string(tap.frames));
        }
    }
}

int print_solution(const Solution& s, const SearchBounds& b, const NewGame& start, std::FILE* out,
                   const CauseOf& cause) {
    // Shown only when the depth was left to the search; with --depth the limit itself is printed
    // instead.
    int deepest = 0;
    for (const SavedState& state : s.states) deepest = std::max(deepest, state.local.deepest);
    line(out, "# escape-solve --scene " + word(b.scene) +
                  (b.depth > 0 ? " --depth " + std::to_string(b.depth) : std::string()) + ": " +
                  plural(static_cast<long long>(s.saved_found()), "saved state", "saved states") +
                  " found, " + std::to_string(s.saved_searched()) + " searched" +
                  (b.depth > 0 ? std::string()
                               : ", the farthest world " + plural(deepest, "tap", "taps") +
                                     " from its saved state"));
    if (!start.note.empty()) line(out, start.note);
    bool finishable = s.end_state >= 0;
    if (finishable) {
        line(out, "# finishable in " + plural(s.end_taps, "tap", "taps") +
                      (start.setup.empty()
                           ? "; the walkthrough below plays from a new game"
                           : "; the walkthrough below plays from no files, setting them first"));
        print_walkthrough(s, start, out);
    }
    std::vector<int> dead;
    long long undecided = 0;
    for (std::size_t i = 0; i < s.states.size(); ++i) {
        // Worlds that go on are not saved states, so they are never listed as dead ends.
        if (s.finishable[i] || s.states[i].going_on) continue;
        // Undecided means that a state not searched, or searched only in part, can still be
        // reached from here, and an end may lie beyond it. Without that, every way on is known and
        // none ends the level: a dead end.
        if (s.undecided[i])
            ++undecided;
        else
            dead.push_back(static_cast<int>(i));
    }
    // Nearest first; the stable sort keeps states equally far away in the order of their ids.
    std::stable_sort(dead.begin(), dead.end(),
                     [&](int a, int c) { return s.states[a].taps < s.states[c].taps; });
    for (int id : dead) {
        auto way = way_to(s, id);
        // Only the new game has no way into it, so an empty way means the level is lost from the
        // outset.
        line(out, way.empty() ? std::string("# dead end: a new game")
                              : "# dead end after " + plural(tap_count(way), "tap", "taps") + ": " +
                                    taps_in_line(s, id, way));
        // One cause for a level that cannot be finished at all, below.
        if (cause && finishable)
            if (std::string why = cause(s.states[id]); !why.empty()) line(out, "#   why: " + why);
    }
    // Called once and kept, because it prints as well as answers.
    bool bounded = print_bounds(s, b, out);
    long long left = 0, going_on = 0;
    for (const SavedState& state : s.states) {
        left += state.local.left;
        // One still waiting when the search stopped is left out, as the line says they were
        // searched.
        if (state.going_on && state.searched) ++going_on;
    }
    if (going_on > 0)
        line(out, "# " + plural(going_on, "world", "worlds") +
                      " that a tap left and a restart does not bring back (what the tap showed is "
                      "undone as the level starts) were searched as they were, going on");
    // `kill` belongs to the shortest way found into a state, so a state that a kill reaches but
    // plain taps reach sooner is not counted.
    long long kills = std::count_if(s.states.begin(), s.states.end(),
                                    [](const SavedState& st) { return !st.kill.empty(); });
    if (kills > 0)
        line(out, "# " + plural(kills, "saved state is", "saved states are") +
                      " reached by a kill while a tap's timed work runs (a commit on the way) "
                      "and searched as a restart");
    if (left > 0)
        line(out, "# " + plural(left, "tap", "taps") +
                      " took the player out of the level: each was followed as far as a restart "
                      "on the files it left, the menus and the other levels not searched");
    if (undecided > 0)
        line(out, "# undecided: " + plural(undecided, "saved state", "saved states") +
                      " from which no end was found within the bounds");
    // Not one tap was made in the whole search, which points to how the scene is drawn or set up
    // rather than to its puzzle.
    if (s.taps == 0)
        line(out,
             "# no button could be tapped: a player reaches one through a picture or label "
             "of its node, or below it, active under a canvas and drawn on top");
    // "Unfinishable" is a proof and needs a search that met no bound; otherwise the line says only
    // that no end was found.
    if (!finishable)
        line(out, bounded ? "# not finished: no end was found within the bounds"
                          : "# unfinishable: no taps from a new game reach the end");
    // State 0 is the new game, the first state solve_level adds, so its cause speaks for the whole
    // level. After a bounded search there is no verdict to explain.
    if (!finishable && !bounded && cause)
        if (std::string why = cause(s.states[0]); !why.empty()) line(out, "# why: " + why);
    if (!s.errors.texts.empty())
        line(out, "# game errors: " +
                      plural(static_cast<long long>(s.errors.texts.size()), "line", "lines") +
                      " told apart, the first: " + s.errors.texts.front());
    // Success needs all three: an end, no dead end and no bound. Game errors are printed but do
    // not change the status.
    return finishable && dead.empty() && !bounded ? 0 : 1;
}

}  // namespace app

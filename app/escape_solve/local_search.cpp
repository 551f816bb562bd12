#include "app/escape_solve/local_search.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "app/escape_solve/kills.h"
#include "app/escape_solve/reach.h"
#include "app/escape_solve/world_state.h"
#include "app/pool/copies.h"
#include "app/pool/wire.h"

namespace app {

namespace {

// Distinct error texts kept for the report; the rest are only counted by the game's own log.
constexpr std::size_t kErrorTexts = 100;
// Worlds of one depth tapped between two looks at the clock.
constexpr std::size_t kWorldsPerLook = 512;

// What the copies of the start need to know, as it stood when each was made.
struct Start {
    Play& play;
    SavedFiles files;
    const WorldStates& states;
    const std::set<std::string>& known_errors;
};

// What a tap did, as the copy that made it tells it.
struct Outcome {
    int frames = 0;
    bool settle_cut = false;
    std::string ended;
    bool left = false;
    SavedFiles files;
    // The world's identity, when the files are still those of the start.
    std::uint64_t identity = 0;
    std::vector<std::string> errors;
    // The files its commits left on the way, where a kill finds them.
    std::vector<KillState> kills;
};

struct Expansion {
    Reach reach;
    std::vector<Outcome> outcomes;
};

std::string tap_once(Play& play, const std::string& target, const Start& start) {
    pool::WireOut out;
    out.number(play.tap(target));
    out.number(play.settle_cut() ? 1 : 0);
    out.text(play.ended());
    out.number(play.left() ? 1 : 0);
    SavedFiles now = play.files();
    if (play.ended().empty()) {
        out.maybe(now.archive);
        out.maybe(now.prefs);
        bool same = now == start.files;
        out.number(same ? static_cast<std::int64_t>(start.states.identity(read_world(play.world())))
                        : 0);
    }
    std::vector<std::string> fresh;
    for (std::string& text : play.error_texts())
        if (!start.known_errors.contains(text)) fresh.push_back(std::move(text));
    out.number(static_cast<std::int64_t>(fresh.size()));
    for (const std::string& text : fresh) out.text(text);
    write_kills(out, play.kills().states(start.files, now));
    return out.take();
}

void play_again(Play& play, const std::vector<Tap>& taps) {
    for (const Tap& tap : taps)
        if (play.tap(tap.target) != tap.frames)
            throw SolveError("the game played the taps differently the second time, at " +
                             tap.target + ": it does not play the same taps the same way");
}

// In a copy of the start: the taps of `prefix` again, then every reachable button, each tapped in
// a copy of that world (the last in the world itself, which is not needed after it).
std::string expand(const Start& start, const std::vector<Tap>& prefix) {
    Play& play = start.play;
    play_again(play, prefix);
    Reach reach = reachable_buttons(play.world());
    pool::WireOut out;
    for (const auto* names : {&reach.targets, &reach.unnamed}) {
        out.number(static_cast<std::int64_t>(names->size()));
        for (const std::string& name : *names) out.text(name);
    }
    for (std::size_t i = 0; i < reach.targets.size(); ++i) {
        const std::string& target = reach.targets[i];
        out.text(i + 1 < reach.targets.size()
                     ? pool::in_copy([&] { return tap_once(play, target, start); })
                     : tap_once(play, target, start));
    }
    return out.take();
}

std::vector<std::string> read_names(pool::WireIn& in) {
    std::vector<std::string> names(static_cast<std::size_t>(in.number()));
    for (std::string& name : names) name = in.text();
    return names;
}

Outcome read_outcome(const std::string& bytes) {
    pool::WireIn in(bytes);
    Outcome o;
    o.frames = static_cast<int>(in.number());
    o.settle_cut = in.number() != 0;
    o.ended = in.text();
    o.left = in.number() != 0;
    if (o.ended.empty()) {
        o.files.archive = in.maybe();
        o.files.prefs = in.maybe();
        o.identity = static_cast<std::uint64_t>(in.number());
    }
    o.errors = read_names(in);
    o.kills = read_kills(in);
    return o;
}

Expansion read_expansion(const std::string& bytes) {
    pool::WireIn in(bytes);
    Expansion x;
    x.reach.targets = read_names(in);
    x.reach.unnamed = read_names(in);
    for (std::size_t i = 0; i < x.reach.targets.size(); ++i)
        x.outcomes.push_back(read_outcome(in.text()));
    return x;
}

void write_taps(pool::WireOut& out, const std::vector<Tap>& taps) {
    out.number(static_cast<std::int64_t>(taps.size()));
    for (const Tap& tap : taps) {
        out.text(tap.target);
        out.number(tap.frames);
    }
}

std::vector<Tap> read_taps(pool::WireIn& in) {
    std::vector<Tap> taps(static_cast<std::size_t>(in.number()));
    for (Tap& tap : taps) {
        tap.target = in.text();
        tap.frames = static_cast<int>(in.number());
    }
    return taps;
}

}  // namespace

std::string files_key(const SavedFiles& files) {
    std::string key;
    for (const auto* file : {&files.archive, &files.prefs}) {
        key += *file ? std::to_string((*file)->size()) + ":" + **file : std::string("-");
        key += '\n';
    }
    return key;
}

void GameErrors::note(const std::vector<std::string>& lines) {
    for (const std::string& text : lines)
        if (texts.size() < kErrorTexts && seen.insert(text).second) texts.push_back(text);
}

LocalSearch::LocalSearch(const PlayConfig& config, int depth,
                         std::chrono::steady_clock::time_point deadline, pool::CopyTokens* tokens,
                         std::function<void(long long)> tick)
    : config_(config),
      depth_(depth),
      deadline_(deadline),
      tokens_(tokens),
      tick_(std::move(tick)) {}

LocalResult LocalSearch::from(const SavedFiles& files, const std::vector<Tap>& replay) {
    LocalResult r;
    Play held(config_, files);
    r.plays = 1;
    // Learnt from this start alone, so that what a saved state's search finds depends on its
    // files and on nothing searched before it.
    WorldStates states;
    {
        // One idle frame shows what changes with time alone.
        WorldEntries before = read_world(held.world());
        held.frame();
        states.learn(before, read_world(held.world()));
    }
    r.start_frames = held.frames_since_start();
    GameErrors errors;
    errors.note(held.error_texts());
    if (!held.ended().empty()) {
        r.end.emplace();
        r.end_check = held.ended();
        r.errors = errors.texts;
        return r;
    }
    r.restored = held.files() == files;
    play_again(held, replay);
    errors.note(held.error_texts());
    held.flush();
    const Start start{held, held.files(), states, errors.seen};
    std::unordered_set<std::uint64_t> seen{states.identity(read_world(held.world()))};
    r.worlds = 1;
    // Each saved state once, by its files: a way without a kill in it wins over one as short.
    std::unordered_map<std::string, std::size_t> edge_of;
    auto add_edge = [&](Edge e) {
        auto [it, added] = edge_of.emplace(files_key(e.files), r.edges.size());
        Edge& had = added ? r.edges.emplace_back() : r.edges[it->second];
        if (added || (!had.kill.empty() && e.kill.empty() && e.taps.size() <= had.taps.size()))
            had = std::move(e);
    };
    std::vector<std::vector<Tap>> frontier{{}};
    for (int depth = 1; (depth_ == 0 || depth <= depth_) && !frontier.empty(); ++depth) {
        std::vector<std::vector<Tap>> next;
        for (std::size_t first = 0; first < frontier.size() && !r.timed_out;
             first += kWorldsPerLook) {
            if (std::chrono::steady_clock::now() >= deadline_) {
                r.timed_out = true;
                break;
            }
            std::size_t count = std::min(kWorldsPerLook, frontier.size() - first);
            // The worlds of one depth side by side, their answers in the frontier's order.
            std::vector<std::string> expanded = pool::in_copies(
                count, [&](std::size_t f) { return expand(start, frontier[first + f]); }, tokens_);
            for (std::size_t f = 0; f < count; ++f) {
                const std::vector<Tap>& prefix = frontier[first + f];
                Expansion x = read_expansion(expanded[f]);
                expanded[f].clear();
                r.unnamed.insert(x.reach.unnamed.begin(), x.reach.unnamed.end());
                for (std::size_t i = 0; i < x.outcomes.size(); ++i) {
                    Outcome& o = x.outcomes[i];
                    const std::string& target = x.reach.targets[i];
                    std::vector<Tap> taps = prefix;
                    taps.push_back({target, o.frames});
                    ++r.taps;
                    if (tick_) tick_(r.taps);
                    errors.note(o.errors);
                    if (o.settle_cut) ++r.settle_cuts;
                    if (!o.ended.empty()) {
                        if (!r.end) {
                            r.end = taps;
                            r.end_check = o.ended;
                        }
                    } else if (o.files != start.files) {
                        if (o.left) ++r.left;
                        add_edge({std::move(o.files), std::move(taps), o.left, {}});
                    } else if (o.left) {
                        // Out of the level with nothing saved: coming back is a restart here.
                        ++r.left;
                    } else if (seen.insert(o.identity).second) {
                        ++r.worlds;
                        r.deepest = depth;
                        if (depth == depth_)
                            ++r.beyond_depth;
                        else
                            next.push_back(std::move(taps));
                    }
                    // A kill during the tap's work leaves a state a restart goes on from.
                    for (KillState& k : o.kills) {
                        std::vector<Tap> way = prefix;
                        way.push_back({target, k.frames});
                        add_edge({std::move(k.files), std::move(way), false,
                                  killed_after(k.frames, config_.dt, target)});
                    }
                }
            }
        }
        if (r.timed_out) break;
        frontier = std::move(next);
    }
    r.errors = errors.texts;
    return r;
}

std::string to_bytes(const LocalResult& r) {
    pool::WireOut out;
    out.number(r.start_frames);
    out.number(r.restored ? 1 : 0);
    out.number(static_cast<std::int64_t>(r.edges.size()));
    for (const Edge& e : r.edges) {
        out.maybe(e.files.archive);
        out.maybe(e.files.prefs);
        write_taps(out, e.taps);
        out.number(e.left ? 1 : 0);
        out.text(e.kill);
    }
    out.number(r.end ? 1 : 0);
    if (r.end) write_taps(out, *r.end);
    out.text(r.end_check);
    for (long long n : {r.worlds, r.beyond_depth, r.settle_cuts, r.left, r.plays, r.taps})
        out.number(n);
    out.number(r.deepest);
    out.number(r.timed_out ? 1 : 0);
    out.number(static_cast<std::int64_t>(r.unnamed.size()));
    for (const std::string& name : r.unnamed) out.text(name);
    out.number(static_cast<std::int64_t>(r.errors.size()));
    for (const std::string& text : r.errors) out.text(text);
    return out.take();
}

LocalResult local_result_from(const std::string& bytes) {
    pool::WireIn in(bytes);
    LocalResult r;
    r.start_frames = static_cast<int>(in.number());
    r.restored = in.number() != 0;
    auto edges = static_cast<std::size_t>(in.number());
    for (std::size_t i = 0; i < edges; ++i) {
        Edge e;
        e.files.archive = in.maybe();
        e.files.prefs = in.maybe();
        e.taps = read_taps(in);
        e.left = in.number() != 0;
        e.kill = in.text();
        r.edges.push_back(std::move(e));
    }
    if (in.number() != 0) r.end = read_taps(in);
    r.end_check = in.text();
    for (long long* n : {&r.worlds, &r.beyond_depth, &r.settle_cuts, &r.left, &r.plays, &r.taps})
        *n = in.number();
    r.deepest = static_cast<int>(in.number());
    r.timed_out = in.number() != 0;
    for (std::string& name : read_names(in)) r.unnamed.insert(std::move(name));
    r.errors = read_names(in);
    return r;
}

}  // namespace app

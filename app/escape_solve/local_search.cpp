/*
 * Searches breadth-first from one saved state and reports the other saved states, the level's end
 * and the counts met on the way. The start is played once, let idle for a frame and taken through
 * the replay; TapCopies then makes the further taps, given each frontier world as its list of taps
 * from there. Every outcome is sorted into an end, an edge to other files, a way out of the level
 * or a new world for the next depth, and its kill states become edges too. The finished result can
 * be turned into bytes and read back, field by field in one fixed order.
 */
#include "app/escape_solve/local_search.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "app/escape_solve/kills.h"
#include "app/escape_solve/machines.h"
#include "app/escape_solve/reach.h"
#include "app/escape_solve/tap_copies.h"
#include "app/escape_solve/world_state.h"
#include "app/pool/wire.h"

namespace app {

namespace {

// Distinct error texts kept for the report; the rest are only counted by the game's own log.
constexpr std::size_t kErrorTexts = 100;
// Worlds of one depth tapped between two looks at the clock.
constexpr std::size_t kWorldsPerLook = 512;

void write_taps(pool::WireOut& out, const std::vector<Tap>& taps) {
    out.number(static_cast<std::int64_t>(taps.size()));
    for (const Tap& tap : taps) {
        out.text(tap.target);
        out.number(tap.frames);
    }
}

std::vector<Tap> read_taps(pool::WireIn& in) {
    // The count written first sizes the list, and each tap is then read as target before frames,
    // the order write_taps uses.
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
        // The length in front keeps bytes that contain line breaks or dashes from being taken for
        // the layout. An archive of "ab" with no prefs gives "2:ab", a line break, "-" and a line
        // break; an empty file gives "0:" and so differs from a missing one.
        key += *file ? std::to_string((*file)->size()) + ":" + **file : std::string("-");
        key += '\n';
    }
    return key;
}

void GameErrors::note(const std::vector<std::string>& lines) {
    // The limit is tested before the insert, so once the list is full a new text is not added to
    // seen either.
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
        // A level that has ended before any tap gets an empty list of taps, which is not the same
        // as having no end.
        r.end.emplace();
        r.end_check = held.ended();
        r.errors = errors.texts;
        return r;
    }
    // Compared before the replay, whose taps may change the files themselves.
    r.restored = held.files() == files;
    play_again(held, replay);
    errors.note(held.error_texts());
    // Flushed before the files are read for Start, so that writes still waiting after the replay
    // are not left out of them.
    held.flush();
    const Start start{held, held.files(), states, errors.seen, refs_};
    // The start's own world counts as seen, so a tap that leads back to it is not searched again.
    std::unordered_set<std::uint64_t> seen{states.identity(held.world())};
    r.worlds = 1;
    TapCopies copies(start, tokens_);
    TapTree tree;
    // Each saved state once, by its files: a way without a kill in it wins over one as short.
    std::unordered_map<std::string, std::size_t> edge_of;
    auto add_edge = [&](Edge e) {
        // The map holds an index because a growing vector may move its edges. A second way to the
        // same files takes the place of the first only when it trades a kill for none without
        // being longer: a killed way of 3 taps yields to an unkilled one of 3, but not to one of
        // 4. The edge keeps its place in the order found.
        auto [it, added] = edge_of.emplace(files_key(e.files), r.edges.size());
        Edge& had = added ? r.edges.emplace_back() : r.edges[it->second];
        if (added || (!had.kill.empty() && e.kill.empty() && e.taps.size() <= had.taps.size()))
            had = std::move(e);
    };
    std::vector<int> frontier{TapTree::kStart};
    // A depth_ of 0 sets no limit, and the search then ends when a round meets no new world or the
    // deadline passes.
    for (int depth = 1; (depth_ == 0 || depth <= depth_) && !frontier.empty(); ++depth) {
        std::vector<int> next;
        for (std::size_t first = 0; first < frontier.size() && !r.timed_out;
             first += kWorldsPerLook) {
            if (std::chrono::steady_clock::now() >= deadline_) {
                r.timed_out = true;
                break;
            }
            // A frontier of 1200 worlds goes out as 512, 512 and 176. The clock is read before
            // each batch, so this loop takes in all the answers of a batch it has begun, even past
            // the deadline.
            std::size_t count = std::min(kWorldsPerLook, frontier.size() - first);
            std::vector<std::vector<Tap>> prefixes;
            for (std::size_t f = 0; f < count; ++f)
                prefixes.push_back(tree.taps(frontier[first + f]));
            // The worlds of one depth side by side, their answers taken in the frontier's order.
            copies.expand(prefixes, [&](std::size_t f, Expansion& x) {
                const std::vector<Tap>& prefix = prefixes[f];
                r.unnamed.insert(x.reach.unnamed.begin(), x.reach.unnamed.end());
                for (std::size_t i = 0; i < x.outcomes.size(); ++i) {
                    Outcome& o = x.outcomes[i];
                    if (o.skipped) continue;
                    // A wheel turned in one go: its leading taps, then the last one.
                    const std::string target = o.last.empty() ? x.reach.targets[i] : o.last;
                    const Tap tap{target, o.frames};
                    auto taps = [&] {
                        std::vector<Tap> all = prefix;
                        all.insert(all.end(), o.leading.begin(), o.leading.end());
                        all.push_back(tap);
                        return all;
                    };
                    // A wheel turned with two leading taps and a last one counts as 3 taps, though
                    // it is one outcome.
                    r.taps += 1 + static_cast<long long>(o.leading.size());
                    if (tick_) tick_(r.taps);
                    errors.note(o.errors);
                    if (o.settle_cut) ++r.settle_cuts;
                    // The order of these cases matters. An ended level is taken first, whatever
                    // its files; changed files make an edge even if the player also left; only a
                    // tap that changed no files and stayed in the level can add a world.
                    if (!o.ended.empty()) {
                        // The first end met is kept, and the search goes on for the remaining
                        // saved states.
                        if (!r.end) {
                            r.end = taps();
                            r.end_check = o.ended;
                        }
                    } else if (!o.same_files) {
                        if (o.left) ++r.left;
                        add_edge({std::move(o.files), taps(), o.left, {}});
                    } else if (o.left) {
                        // Out of the level with nothing saved: coming back is a restart here.
                        ++r.left;
                    } else if (seen.insert(o.identity).second) {
                        ++r.worlds;
                        r.deepest = depth;
                        // With depth_ at 2, a world first met in round 2 is counted in worlds and
                        // in beyond_depth but not queued. With no limit this never holds, as depth
                        // starts at 1.
                        if (depth == depth_)
                            ++r.beyond_depth;
                        else {
                            int at = frontier[first + f];
                            // Each leading tap gets a place in the tree, so that the way read back
                            // for the next round is complete, but only the world after the last
                            // tap is queued.
                            for (const Tap& t : o.leading) at = tree.add(at, t);
                            next.push_back(tree.add(at, tap));
                        }
                    }
                    // A kill during the tap's work leaves a state a restart goes on from.
                    for (KillState& k : o.kills) {
                        std::vector<Tap> way = taps();
                        // The last tap gets the frames up to the kill in place of those it took to
                        // settle: one that settles in 30 frames and is killed after 12 goes in
                        // with 12.
                        way.back().frames = k.frames;
                        add_edge({std::move(k.files), std::move(way), false,
                                  killed_after(k.frames, config_.dt, target)});
                    }
                }
            });
        }
        if (r.timed_out) break;
        frontier = std::move(next);
    }
    r.errors = errors.texts;
    return r;
}

// Nothing in the bytes names a field, so local_result_from must read in exactly this order, the
// six counters included. Lists are led by their count, flags are 1 or 0, and the end's taps are
// written only after a flag of 1. A field added here has to be added there at the same place.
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
    // A single call takes in what to_bytes writes as a count followed by that many texts.
    for (std::string& name : in.texts()) r.unnamed.insert(std::move(name));
    r.errors = in.texts();
    return r;
}

}  // namespace app

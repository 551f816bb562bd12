/*
 * Finds what each reachable tap does from many worlds of one start, playing the taps in copies so
 * the start itself stays as it was. A batch of tap lists goes to a single server worker, which
 * replays each list in its own copy, taps the buttons found there and sends back the outcomes as
 * bytes. Each writer of those bytes has a reader that must take the same fields in the same order.
 * Answers may arrive in any order but are handed on in the order of the batch. Separately, worlds
 * are kept as links to their parents, from which their tap lists are rebuilt.
 */
#include "app/escape_solve/tap_copies.h"

#include <algorithm>
#include <map>

#include "app/escape_solve/machines.h"
#include "app/escape_solve/world_state.h"
#include "app/pool/copies.h"
#include "app/pool/pool_error.h"
#include "app/pool/wire.h"
#include "app/pool/workers.h"

namespace app {

namespace {

// Changes the world it taps, so nothing may use that world as it was afterwards. When ended()
// gives a text, the same-files flag and all that depends on it are left out, and read_tap skips
// them by the same test.
std::string tap_once(Play& play, const std::string& target, const Start& start) {
    pool::WireOut out;
    out.number(play.tap(target));
    out.number(play.settle_cut() ? 1 : 0);
    out.text(play.ended());
    out.number(play.left() ? 1 : 0);
    SavedFiles now = play.files();
    if (play.ended().empty()) {
        // Most taps save nothing new: their answer is the world's identity alone.
        bool same = now == start.files;
        out.number(same ? 1 : 0);
        if (same) {
            // The wire's numbers are signed; read_tap casts back to unsigned, so an identity with
            // its top bit set survives the trip.
            out.number(static_cast<std::int64_t>(start.states.identity(play.world())));
        } else {
            out.maybe(now.archive);
            out.maybe(now.prefs);
        }
    }
    std::vector<std::string> fresh;
    for (std::string& text : play.error_texts())
        if (!start.known_errors.contains(text)) fresh.push_back(std::move(text));
    out.texts(fresh);
    write_kills(out, play.kills().states(start.files, now));
    return out.take();
}

// How an outcome's bytes begin: a plain tap, a wheel left alone, a wheel turned.
enum class Turn : std::int64_t { plain = 0, skipped = 1, turned = 2 };

// The outcome is nested as one text, so read_outcome can pass it whole to read_tap.
std::string plain_tap(Play& play, const std::string& target, const Start& start) {
    pool::WireOut out;
    out.number(static_cast<std::int64_t>(Turn::plain));
    out.text(tap_once(play, target, start));
    return out.take();
}

// A wheel's target: turned round in a copy first, then, when it is a wheel, to the first face
// whose view differs in this world.
std::string wheel_tap(Play& play, const Wheel& wheel, const Start& start) {
    // Turning the wheel changes the world, so only the list of targets comes out of the trial copy
    // and `play` is still unturned for the real taps below.
    const std::string answer = pool::in_copy([&] {
        pool::WireOut out;
        std::optional<WheelTurn> turn = turn_wheel(play, wheel);
        out.number(turn ? 1 : 0);
        if (turn) out.texts(turn->targets);
        return out.take();
    });
    pool::WireIn round(answer);
    if (round.number() == 0) return plain_tap(play, wheel.target, start);
    std::vector<std::string> targets = round.texts();
    pool::WireOut out;
    if (targets.empty()) {
        out.number(static_cast<std::int64_t>(Turn::skipped));
        return out.take();
    }
    out.number(static_cast<std::int64_t>(Turn::turned));
    // For targets a, b, c this writes 2, then a and b with their frames, then c followed by its
    // full outcome. Only the last tap's outcome is reported.
    out.number(static_cast<std::int64_t>(targets.size() - 1));
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        out.text(targets[i]);
        out.number(play.tap(targets[i]));
    }
    out.text(targets.back());
    out.text(tap_once(play, targets.back(), start));
    return out.take();
}

// In a copy of the start: the taps of `prefix` again, then every reachable button, each tapped in
// a copy of that world, side by side on this copy's turn and the tokens free, the last in the
// world itself, which is not needed after it.
std::string expand_one(const Start& start, const std::vector<Tap>& prefix,
                       pool::CopyTokens* tokens) {
    Play& play = start.play;
    play_again(play, prefix);
    Reach reach = reachable_buttons(play.world());
    pool::WireOut out;
    out.texts(reach.targets);
    out.texts(reach.unnamed);
    // Without this return, size() - 1 below would wrap round to a huge count.
    if (reach.targets.empty()) return out.take();
    std::vector<Wheel> wheels;
    if (start.refs) wheels = find_wheels(play.world(), reach, *start.refs);
    auto tap = [&](std::size_t i) {
        const std::string& target = reach.targets[i];
        auto wheel = std::find_if(wheels.begin(), wheels.end(),
                                  [&](const Wheel& w) { return w.target == target; });
        return wheel != wheels.end() ? wheel_tap(play, *wheel, start)
                                     : plain_tap(play, target, start);
    };
    const std::size_t last = reach.targets.size() - 1;
    // With four targets, 0 to 2 run in copies and 3 runs here afterwards. Tapping 3 first would
    // spoil the world the others are copied from; pushing it last keeps taps[i] beside targets[i].
    std::vector<std::string> taps = pool::in_copies(last, tap, tokens, pool::OwnTurn::lent);
    taps.push_back(tap(last));
    for (const std::string& tap : taps) out.text(tap);
    return out.take();
}

Outcome read_tap(const std::string& bytes) {
    pool::WireIn in(bytes);
    Outcome o;
    o.frames = static_cast<int>(in.number());
    o.settle_cut = in.number() != 0;
    o.ended = in.text();
    o.left = in.number() != 0;
    if (o.ended.empty()) {
        o.same_files = in.number() != 0;
        if (o.same_files) {
            o.identity = static_cast<std::uint64_t>(in.number());
        } else {
            o.files.archive = in.maybe();
            o.files.prefs = in.maybe();
        }
    }
    o.errors = in.texts();
    o.kills = read_kills(in);
    return o;
}

// Only a turned wheel fills `leading` and `last`; a skipped one has nothing after its mark.
Outcome read_outcome(const std::string& bytes) {
    pool::WireIn in(bytes);
    auto turn = static_cast<Turn>(in.number());
    if (turn == Turn::skipped) {
        Outcome o;
        o.skipped = true;
        return o;
    }
    if (turn == Turn::plain) return read_tap(in.text());
    std::vector<Tap> leading(static_cast<std::size_t>(in.number()));
    for (Tap& tap : leading) {
        tap.target = in.text();
        tap.frames = static_cast<int>(in.number());
    }
    std::string last = in.text();
    Outcome o = read_tap(in.text());
    o.leading = std::move(leading);
    o.last = std::move(last);
    return o;
}

Expansion read_expansion(const std::string& bytes) {
    pool::WireIn in(bytes);
    Expansion x;
    x.reach.targets = in.texts();
    x.reach.unnamed = in.texts();
    // No count is sent for the outcomes: there is one for each target, in the same order.
    for (std::size_t i = 0; i < x.reach.targets.size(); ++i)
        x.outcomes.push_back(read_outcome(in.text()));
    return x;
}

// An empty prefix and one tap on "door" of 12 frames go out as 2, 0, 1, door, 12.
void write_prefixes(pool::WireOut& out, const std::vector<std::vector<Tap>>& prefixes) {
    out.number(static_cast<std::int64_t>(prefixes.size()));
    for (const std::vector<Tap>& taps : prefixes) {
        out.number(static_cast<std::int64_t>(taps.size()));
        for (const Tap& tap : taps) {
            out.text(tap.target);
            out.number(tap.frames);
        }
    }
}

std::vector<std::vector<Tap>> read_prefixes(pool::WireIn& in) {
    std::vector<std::vector<Tap>> prefixes(static_cast<std::size_t>(in.number()));
    for (std::vector<Tap>& taps : prefixes) {
        taps.resize(static_cast<std::size_t>(in.number()));
        for (Tap& tap : taps) {
            tap.target = in.text();
            tap.frames = static_cast<int>(in.number());
        }
    }
    return prefixes;
}

// In the server: each world in a copy of its own, each answer handed on as it ends.
std::string serve_expansions(const Start& start, pool::CopyTokens* tokens,
                             const std::string& request,
                             const std::function<void(const std::string&)>& tick) {
    pool::WireIn in(request);
    const std::vector<std::vector<Tap>> prefixes = read_prefixes(in);
    pool::in_copies(
        prefixes.size(), [&](std::size_t i) { return expand_one(start, prefixes[i], tokens); },
        tokens,
        [&](std::size_t i, std::string bytes) {
            // Worlds end in any order, so each answer carries its index in the batch.
            pool::WireOut out;
            out.number(static_cast<std::int64_t>(i));
            out.text(bytes);
            tick(out.bytes());
        });
    return {};
}

}  // namespace

// The frame count of each tap serves as the check: 41 frames where 40 were recorded throws, since
// outcomes found from there would belong to another world. An empty list leaves the game at its
// start.
void play_again(Play& play, const std::vector<Tap>& taps) {
    for (const Tap& tap : taps)
        if (play.tap(tap.target) != tap.frames)
            throw SolveError("the game played the taps differently the second time, at " +
                             tap.target + ": it does not play the same taps the same way");
}

// `start` is held by reference and `tokens` by pointer, so both must outlive the server's use of
// them.
TapCopies::TapCopies(const Start& start, pool::CopyTokens* tokens)
    : server_(std::make_unique<pool::Workers>(
          1, [&start, tokens](int, const std::string& request, const auto& tick) {
              return serve_expansions(start, tokens, request, tick);
          })) {}

// Defined here, where pool::Workers is complete, as its deletion needs.
TapCopies::~TapCopies() = default;

// Blocks until the whole batch is answered, calling `expanded` once for each prefix.
void TapCopies::expand(const std::vector<std::vector<Tap>>& prefixes,
                       const std::function<void(std::size_t, Expansion&)>& expanded) {
    pool::WireOut request;
    write_prefixes(request, prefixes);
    server_->send(0, request.bytes());
    // Those that ended before one still running.
    std::map<std::size_t, std::string> early;
    std::size_t next = 0;
    auto arrived = [&](std::uint64_t, const std::string& bytes) {
        pool::WireIn in(bytes);
        auto i = static_cast<std::size_t>(in.number());
        // Refuses an index outside the batch, one already handed on and one already waiting.
        if (i >= prefixes.size() || i < next || early.contains(i))
            throw pool::PoolError("the tap server answered for world " + std::to_string(i) +
                                  " out of turn");
        early.emplace(i, in.text());
        // If 2, 0, 1 arrive, 2 waits, 0 is handed on at once, and 1 releases both itself and 2.
        for (auto it = early.begin(); it != early.end() && it->first == next;
             it = early.erase(it), ++next) {
            Expansion x = read_expansion(it->second);
            expanded(next, x);
        }
    };
    while (!server_->wait(arrived)) {
    }
    if (next != prefixes.size())
        throw pool::PoolError("the tap server ended a batch with " +
                              std::to_string(prefixes.size() - next) + " worlds unanswered");
}

// The result names the new world and can be the parent of later ones; `parent` must be kStart or
// an earlier result.
int TapTree::add(int parent, Tap tap) {
    steps_.push_back({parent, std::move(tap)});
    return static_cast<int>(steps_.size()) - 1;
}

// The walk runs from the world back to the start, so the taps are reversed into playing order;
// kStart itself gives an empty list.
std::vector<Tap> TapTree::taps(int world) const {
    std::vector<Tap> out;
    for (int at = world; at != kStart; at = steps_[static_cast<std::size_t>(at)].parent)
        out.push_back(steps_[static_cast<std::size_t>(at)].tap);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace app

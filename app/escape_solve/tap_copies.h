#pragma once
// How a saved state's search makes its taps: every world of the search is the start played on by
// a prefix of taps, and every tap is made in a copy of the process (fork). A copy costs about the
// pages of the process it is made from, so the copies come from a server made right after the
// start, which holds the game and nothing of the search (its frontier, its answers): the server
// makes a copy for each world, and that copy one for each tap. Answers come back as they end.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/escape_solve/kills.h"
#include "app/escape_solve/local_search.h"
#include "app/escape_solve/reach.h"

namespace pool {
class CopyTokens;
class Workers;
}  // namespace pool

namespace app {

class WorldStates;
struct SceneReferences;

// What the copies of the start need to know, as it stood when the server was made.
struct Start {
    Play& play;
    SavedFiles files;
    const WorldStates& states;
    const std::set<std::string>& known_errors;
    // The scene's references, where close-ups are searched as machines (machines.h).
    const SceneReferences* refs;
};

// What a tap did, as the copy that made it tells it.
struct Outcome {
    // A wheel turned to its next view: the taps before the last, and the last one's target.
    std::vector<Tap> leading;
    std::string last;
    // A wheel that nothing outside it reads, not turned at all.
    bool skipped = false;
    int frames = 0;
    bool settle_cut = false;
    std::string ended;
    bool left = false;
    // The files are still those of the start: then `files` is empty and `identity` tells the
    // world.
    bool same_files = false;
    SavedFiles files;
    std::uint64_t identity = 0;
    // Error texts the start had not met.
    std::vector<std::string> errors;
    // The files its commits left on the way, where a kill finds them.
    std::vector<KillState> kills;
};

// A world's reachable buttons and what a tap on each did.
struct Expansion {
    Reach reach;
    std::vector<Outcome> outcomes;
};

// `taps` played again in `play`; SolveError when one takes other frames than it took before.
void play_again(Play& play, const std::vector<Tap>& taps);

class TapCopies {
public:
    // Makes the server from this process as it is: `start` must not change while it lives. As
    // many copies run at once as `tokens` allow (null: one at a time).
    TapCopies(const Start& start, pool::CopyTokens* tokens);
    ~TapCopies();
    TapCopies(const TapCopies&) = delete;
    TapCopies& operator=(const TapCopies&) = delete;

    // The worlds after each of `prefixes`, expanded side by side: `expanded(i, x)` in the order
    // of `prefixes`, each as soon as it and those before it have come. PoolError as the copies
    // give it (a SolveError's message in a copy comes back so).
    void expand(const std::vector<std::vector<Tap>>& prefixes,
                const std::function<void(std::size_t, Expansion&)>& expanded);

private:
    std::unique_ptr<pool::Workers> server_;
};

// The worlds a search met, each the one it came from and the tap that made it: a world's taps
// are its way back to the start.
class TapTree {
public:
    static constexpr int kStart = -1;
    int add(int parent, Tap tap);
    std::vector<Tap> taps(int world) const;

private:
    struct Step {
        int parent;
        Tap tap;
    };
    std::vector<Step> steps_;
};

}  // namespace app

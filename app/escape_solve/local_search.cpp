#include "app/escape_solve/local_search.h"

#include <unordered_map>
#include <unordered_set>

#include "app/escape_solve/reach.h"

namespace app {

namespace {

// Distinct error texts kept for the report; the rest are only counted by the game's own log.
constexpr std::size_t kErrorTexts = 100;

}  // namespace

std::string files_key(const SavedFiles& files) {
    std::string key;
    for (const auto* file : {&files.archive, &files.prefs}) {
        key += *file ? std::to_string((*file)->size()) + ":" + **file : std::string("-");
        key += '\n';
    }
    return key;
}

void GameErrors::note(const Play& play) {
    for (const std::string& text : play.error_texts())
        if (texts.size() < kErrorTexts && seen.insert(text).second) texts.push_back(text);
}

LocalSearch::LocalSearch(const PlayConfig& config, int depth, std::function<void()> tick)
    : config_(config), depth_(depth), tick_(std::move(tick)) {}

std::unique_ptr<Play> LocalSearch::open(const SavedFiles& files, const std::vector<Tap>& taps) {
    auto play = std::make_unique<Play>(config_, files);
    ++plays_;
    // One idle frame shows what changes with time alone.
    WorldEntries before = read_world(play->world());
    play->frame();
    states_.learn(before, read_world(play->world()));
    for (const Tap& tap : taps)
        if (play->tap(tap.target) != tap.frames)
            throw SolveError("the game played the taps differently the second time, at " +
                             tap.target + ": it does not start afresh in one process");
    return play;
}

void LocalSearch::close(std::unique_ptr<Play>& play) {
    if (!play) return;
    errors_.note(*play);
    play.reset();
}

LocalResult LocalSearch::from(const SavedFiles& files) {
    LocalResult r;
    std::unique_ptr<Play> held = open(files, {});
    r.start_frames = held->frames_since_start();
    if (!held->ended().empty()) {
        r.end.emplace();
        r.end_check = held->ended();
        close(held);
        return r;
    }
    const SavedFiles base = held->files();
    std::unordered_set<std::uint64_t> seen{states_.identity(read_world(held->world()))};
    r.worlds = 1;
    std::unordered_map<std::string, std::size_t> edge_of;
    std::vector<std::vector<Tap>> frontier{{}};
    for (int depth = 1; depth <= depth_ && !frontier.empty(); ++depth) {
        std::vector<std::vector<Tap>> next;
        for (const auto& prefix : frontier) {
            std::unique_ptr<Play> here = held ? std::move(held) : open(files, prefix);
            Reach reach = reachable_buttons(here->world());
            r.unnamed.insert(reach.unnamed.begin(), reach.unnamed.end());
            for (const std::string& target : reach.targets) {
                std::unique_ptr<Play> play = here ? std::move(here) : open(files, prefix);
                std::vector<Tap> taps = prefix;
                taps.push_back({target, play->tap(target)});
                ++taps_;
                if (play->settle_cut()) ++r.settle_cuts;
                if (tick_) tick_();
                if (!play->ended().empty()) {
                    if (!r.end) {
                        r.end = taps;
                        r.end_check = play->ended();
                    }
                } else if (SavedFiles now = play->files(); now != base) {
                    if (edge_of.emplace(files_key(now), r.edges.size()).second)
                        r.edges.emplace_back(std::move(now), std::move(taps));
                } else if (seen.insert(states_.identity(read_world(play->world()))).second) {
                    ++r.worlds;
                    if (depth == depth_)
                        ++r.beyond_depth;
                    else
                        next.push_back(std::move(taps));
                }
                close(play);
            }
            close(here);
        }
        frontier = std::move(next);
    }
    close(held);
    return r;
}

}  // namespace app

#include "app/escape_solve/saved_states.h"

#include <chrono>
#include <deque>
#include <queue>
#include <unordered_map>

#include "app/escape_solve/wire.h"
#include "app/escape_solve/workers.h"

namespace app {

namespace {

// How often a long search of one saved state tells how far it is.
constexpr std::chrono::milliseconds kTickEvery{500};

// Every state from which one of `marked` can be reached, the marked ones included.
std::vector<bool> reaching(const Solution& s, std::vector<bool> marked) {
    std::vector<std::vector<int>> before(s.states.size());
    for (std::size_t i = 0; i < s.states.size(); ++i)
        for (int j : s.states[i].next) before[j].push_back(static_cast<int>(i));
    std::deque<int> todo;
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (marked[i]) todo.push_back(static_cast<int>(i));
    while (!todo.empty()) {
        int j = todo.front();
        todo.pop_front();
        for (int i : before[j])
            if (!marked[i]) {
                marked[i] = true;
                todo.push_back(i);
            }
    }
    return marked;
}

std::string files_request(const SavedFiles& files) {
    WireOut out;
    out.maybe(files.archive);
    out.maybe(files.prefs);
    return out.take();
}

SavedFiles requested_files(const std::string& bytes) {
    WireIn in(bytes);
    SavedFiles files;
    files.archive = in.maybe();
    files.prefs = in.maybe();
    return files;
}

// Runs in a worker: a saved state's search, in an app data directory of the worker's own.
std::string search_in_worker(const PlayConfig& config, int depth, int worker,
                             const std::string& request,
                             const std::function<void(const std::string&)>& tick) {
    PlayConfig own = config;
    own.save_dir = config.save_dir / ("worker" + std::to_string(worker));
    auto last = std::chrono::steady_clock::now();
    LocalSearch search(own, depth, [&](long long taps) {
        auto now = std::chrono::steady_clock::now();
        if (now - last < kTickEvery) return;
        last = now;
        WireOut out;
        out.number(taps);
        tick(out.bytes());
    });
    return to_bytes(search.from(requested_files(request)));
}

}  // namespace

Solution solve_level(const PlayConfig& config, const SearchLimits& limits,
                     const std::function<void(const Progress&)>& progress) {
    Solution s;
    std::unordered_map<std::string, int> id_of;
    using Entry = std::pair<long long, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // The taps made so far by the searches still running, which can take long.
    std::vector<long long> running;
    auto report = [&] {
        if (!progress) return;
        long long taps = s.taps;
        for (long long n : running) taps += n;
        progress({s.states.size(), s.searched, s.states.size() - s.searched, s.plays, taps});
    };
    Workers workers(limits.jobs, [&](int worker, const std::string& request, const auto& tick) {
        return search_in_worker(config, limits.depth, worker, request, tick);
    });

    s.states.push_back({});
    id_of.emplace(files_key(s.states[0].files), 0);
    queue.push({0, 0});
    while (!s.state_cap) {
        // Every state the fewest taps away: their ways are final, so they are searched side by
        // side and their results taken in the order of their ids, as one after the other would.
        std::vector<int> batch;
        while (!queue.empty()) {
            auto [taps, id] = queue.top();
            if (s.states[id].searched || taps != s.states[id].taps) {
                queue.pop();
                continue;
            }
            if (!batch.empty() && taps != s.states[batch.front()].taps) break;
            if (s.searched + batch.size() == limits.state_cap) {
                s.state_cap = true;
                break;
            }
            batch.push_back(id);
            queue.pop();
        }
        if (batch.empty()) break;
        std::vector<std::string> requests;
        for (int id : batch) requests.push_back(files_request(s.states[id].files));
        running.assign(batch.size(), 0);
        std::vector<std::string> answers = workers.run(
            requests,
            [&](std::size_t i, const std::string& tick) {
                running[i] = WireIn(tick).number();
                report();
            },
            report);
        running.clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            int id = batch[i];
            long long taps = s.states[id].taps;
            LocalResult local = local_result_from(answers[i]);
            s.plays += local.plays;
            s.taps += local.taps;
            s.errors.note(local.errors);
            ++s.searched;
            if (local.end && (s.end_state < 0 ||
                              taps + static_cast<long long>(local.end->size()) < s.end_taps)) {
                s.end_state = id;
                s.end_taps = taps + static_cast<long long>(local.end->size());
            }
            std::vector<int> next;
            for (auto& [files, way] : local.edges) {
                auto [it, added] =
                    id_of.emplace(files_key(files), static_cast<int>(s.states.size()));
                if (added) s.states.push_back({files, -1, -1, {}, false, {}, {}});
                int to = it->second;
                next.push_back(to);
                long long there = taps + static_cast<long long>(way.size());
                SavedState& target = s.states[to];
                if (target.taps < 0 || there < target.taps) {
                    target.taps = there;
                    target.from = id;
                    target.via = way;
                    queue.push({there, to});
                }
            }
            SavedState& state = s.states[id];
            state.searched = true;
            state.local = std::move(local);
            state.next = std::move(next);
            report();
        }
    }

    std::vector<bool> ends(s.states.size()), cut(s.states.size());
    for (std::size_t i = 0; i < s.states.size(); ++i) {
        ends[i] = s.states[i].searched && s.states[i].local.end.has_value();
        cut[i] = !s.states[i].searched || s.states[i].local.cut();
    }
    s.finishable = reaching(s, ends);
    s.undecided = reaching(s, cut);
    for (std::size_t i = 0; i < s.states.size(); ++i)
        if (s.finishable[i]) s.undecided[i] = false;
    return s;
}

std::vector<std::pair<int, std::vector<Tap>>> way_to(const Solution& s, int id) {
    std::vector<std::pair<int, std::vector<Tap>>> parts;
    for (int at = id; s.states[at].from >= 0; at = s.states[at].from)
        parts.insert(parts.begin(), {s.states[at].from, s.states[at].via});
    return parts;
}

}  // namespace app

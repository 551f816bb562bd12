#include "app/escape_solve/saved_states.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "app/escape_solve/footprints.h"
#include "app/pool/copies.h"
#include "app/pool/wire.h"
#include "app/pool/workers.h"

namespace app {

namespace {

// How often a long search of one saved state tells how far it is.
constexpr std::chrono::milliseconds kTickEvery{500};
// Searches asked for or answered ahead of their turn, at most.
constexpr std::size_t kAhead = 4096;

// Every state from which one of `marked` can be reached, the marked ones included.
std::vector<bool> reaching(const Solution& s, std::vector<bool> marked) {
    // Turns the edges around and floods backwards from the marked states. A state joins the queue
    // only when it is first marked, so cycles and repeated edges cannot keep the loop going.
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

void write_taps(pool::WireOut& out, const std::vector<Tap>& taps) {
    out.number(static_cast<std::int64_t>(taps.size()));
    for (const Tap& tap : taps) {
        out.text(tap.target);
        out.number(tap.frames);
    }
}

// What a worker is asked: the files to start on and the taps to make there first.
std::string search_request(const SavedFiles& files, const std::vector<Tap>& replay) {
    pool::WireOut out;
    out.maybe(files.archive);
    out.maybe(files.prefs);
    write_taps(out, replay);
    return out.take();
}

// Runs in a worker: a search, in an app data directory of the worker's own.
std::string search_in_worker(const PlayConfig& config, const SearchLimits& limits,
                             const SceneReferences& refs, pool::CopyTokens& tokens, int worker,
                             const std::string& request,
                             const std::function<void(const std::string&)>& tick) {
    pool::WireIn in(request);
    SavedFiles files;
    files.archive = in.maybe();
    files.prefs = in.maybe();
    std::vector<Tap> replay(static_cast<std::size_t>(in.number()));
    for (Tap& tap : replay) {
        tap.target = in.text();
        tap.frames = static_cast<int>(in.number());
    }
    PlayConfig own = config;
    own.save_dir = config.save_dir / ("worker" + std::to_string(worker));
    auto last = std::chrono::steady_clock::now();
    LocalSearch search(own, limits.depth, limits.deadline, &tokens, [&](long long taps) {
        auto now = std::chrono::steady_clock::now();
        if (now - last < kTickEvery) return;
        last = now;
        pool::WireOut out;
        out.number(taps);
        tick(out.bytes());
    });
    search.use_machines(&refs);
    return to_bytes(search.from(files, replay));
}

// The restart a going-on state's world starts from, and the taps made since.
std::pair<int, std::vector<Tap>> start_of(const Solution& s, int id) {
    std::vector<int> chain;
    int at = id;
    for (; s.states[at].going_on; at = s.states[at].from) chain.push_back(at);
    std::vector<Tap> taps;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        taps.insert(taps.end(), s.states[*it].via.begin(), s.states[*it].via.end());
    return {at, taps};
}

// The states found so far, by their files (as a restart, and as the world that goes on), and
// the queue of those to search, fewest taps first, restarts before the worlds that go on.
class Graph {
public:
    explicit Graph(Solution& s) : s_(s) {}

    int restart(const SavedFiles& files) { return node("r" + files_key(files), files, false); }
    int going_on(const SavedFiles& files) { return node("w" + files_key(files), files, true); }
    // The new game, no taps away.
    void start(int id) {
        s_.states[id].taps = 0;
        push(id);
    }
    void reach(int to, int from, const std::vector<Tap>& via, const std::string& kill = {}) {
        long long there = s_.states[from].taps + static_cast<long long>(via.size());
        SavedState& target = s_.states[to];
        if (target.taps >= 0 && there >= target.taps) return;
        target.taps = there;
        target.from = from;
        target.via = via;
        target.kill = kill;
        ++ways_[to];
        push(to);
    }
    // Moves on with every new way to the state: a search of a world that goes on holds for the
    // way it was made with.
    long long way(int id) const { return ways_[id]; }
    // The next state whose search is taken, or -1 when none waits.
    int top() {
        while (!order_.empty() && stale(order_.top())) order_.pop();
        return order_.empty() ? -1 : std::get<2>(order_.top());
    }
    void pop() { order_.pop(); }
    // The next state to hand to a worker, in the same order: one not searched and not asked for
    // with its way now; -1 when none.
    int next_to_ask(const std::unordered_map<int, long long>& asked) {
        while (!ahead_.empty()) {
            int id = std::get<2>(ahead_.top());
            bool skip = stale(ahead_.top());
            if (auto it = asked.find(id); it != asked.end() && it->second == ways_[id]) skip = true;
            ahead_.pop();
            if (!skip) return id;
        }
        return -1;
    }
    // Asks for `id` again, an answer having come for an older way.
    void ask_again(int id) { ahead_.push(entry(id)); }

private:
    using Entry = std::tuple<long long, int, int>;

    int node(const std::string& key, const SavedFiles& files, bool going_on) {
        auto [it, added] = id_of_.emplace(key, static_cast<int>(s_.states.size()));
        if (added) {
            SavedState state;
            state.files = files;
            state.going_on = going_on;
            s_.states.push_back(std::move(state));
            ways_.push_back(0);
        }
        return it->second;
    }
    Entry entry(int id) const { return {s_.states[id].taps, s_.states[id].going_on ? 1 : 0, id}; }
    void push(int id) {
        order_.push(entry(id));
        ahead_.push(entry(id));
    }
    bool stale(const Entry& e) const {
        const SavedState& state = s_.states[std::get<2>(e)];
        return state.searched || std::get<0>(e) != state.taps;
    }

    Solution& s_;
    std::unordered_map<std::string, int> id_of_;
    std::vector<long long> ways_;
    // The order in which searches are taken, and the order in which they are asked for.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> order_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> ahead_;
};

// A way into a saved state not searched yet, to go on in the world it left should the restart
// not bring the files back.
struct Arrival {
    int from;
    std::vector<Tap> taps;
};

}  // namespace

std::size_t Solution::saved_found() const {
    return static_cast<std::size_t>(std::count_if(
        states.begin(), states.end(), [](const SavedState& st) { return !st.going_on; }));
}

std::size_t Solution::saved_searched() const {
    return static_cast<std::size_t>(
        std::count_if(states.begin(), states.end(),
                      [](const SavedState& st) { return !st.going_on && st.searched; }));
}

Solution solve_level(const PlayConfig& config, const SavedFiles& start, const SearchLimits& limits,
                     const std::function<void(const Progress&)>& progress) {
    Solution s;
    Graph graph(s);
    std::unordered_map<int, std::vector<Arrival>> arrivals;
    // The taps made so far by the searches still running, which can take long.
    std::unordered_map<int, long long> running;
    auto report = [&] {
        if (!progress) return;
        long long taps = s.taps;
        for (const auto& [id, n] : running) taps += n;
        progress({s.states.size(), s.searched, s.states.size() - s.searched, s.plays, taps});
    };
    // Every copy of a game in every worker takes a token while it runs: as many at once as jobs.
    pool::CopyTokens tokens(limits.jobs);
    // Read once, before the workers are made: each has it from the start.
    const SceneReferences refs = SceneReferences::of_level(config);
    pool::Workers workers(
        limits.jobs, [&](int worker, const std::string& request, const auto& tick) {
            return search_in_worker(config, limits, refs, tokens, worker, request, tick);
        });
    // Goes on in the world `arrival` left, the restart on `to`'s files not bringing them back.
    auto go_on = [&](int to, const Arrival& arrival) {
        int on = graph.going_on(s.states[to].files);
        graph.reach(on, arrival.from, arrival.taps);
        s.states[arrival.from].next.push_back(on);
        s.states[arrival.from].ways.push_back({arrival.taps, false});
    };
    // The result of state `id`'s search joins the graph.
    auto take = [&](int id, LocalResult local) {
        s.plays += local.plays;
        s.taps += local.taps;
        s.errors.note(local.errors);
        if (local.timed_out) s.time_cap = true;
        ++s.searched;
        long long taps = s.states[id].taps;
        if (local.end &&
            (s.end_state < 0 || taps + static_cast<long long>(local.end->size()) < s.end_taps)) {
            s.end_state = id;
            s.end_taps = taps + static_cast<long long>(local.end->size());
        }
        std::vector<int> next;
        std::vector<NextWay> ways;
        // A world that goes on can always be left by a restart.
        if (s.states[id].going_on) {
            next.push_back(graph.restart(s.states[id].files));
            ways.push_back({});
        }
        for (Edge& e : local.edges) {
            int to = graph.restart(e.files);
            graph.reach(to, id, e.taps, e.kill);
            next.push_back(to);
            ways.push_back({e.taps, e.left});
            // Nothing goes on after a kill, nor outside the level.
            if (e.left || !e.kill.empty()) continue;
            Arrival arrival{id, std::move(e.taps)};
            if (!s.states[to].searched)
                arrivals[to].push_back(std::move(arrival));
            else if (!s.states[to].local.restored)
                go_on(to, arrival);
        }
        local.edges.clear();
        s.states[id].searched = true;
        s.states[id].next.insert(s.states[id].next.end(), next.begin(), next.end());
        s.states[id].ways.insert(s.states[id].ways.end(), ways.begin(), ways.end());
        if (auto it = arrivals.find(id); it != arrivals.end()) {
            if (!local.restored)
                for (const Arrival& arrival : it->second) go_on(id, arrival);
            arrivals.erase(it);
        }
        s.states[id].local = std::move(local);
        report();
    };

    graph.restart(start);
    graph.start(0);
    // Searches done ahead of their turn, by state, with the way each was made with.
    struct Answered {
        std::string bytes;
        long long way;
    };
    std::unordered_map<int, Answered> answered;
    std::unordered_map<int, long long> asked;
    for (;;) {
        // Searches are taken one after the other in the order of the fewest taps, restarts
        // first, then by id: the order one worker alone would take them in.
        int id = graph.top();
        if (id >= 0 && s.searched == limits.state_cap) s.state_cap = true;
        if (id >= 0 && std::chrono::steady_clock::now() >= limits.deadline) s.time_cap = true;
        if (id < 0 || s.state_cap || s.time_cap) break;
        if (auto it = answered.find(id); it != answered.end() && it->second.way == graph.way(id)) {
            graph.pop();
            LocalResult local = local_result_from(it->second.bytes);
            answered.erase(it);
            take(id, std::move(local));
            continue;
        }
        // A restart's search depends on its files alone, so the workers search the states found
        // ahead of their turn, and stay busy while a long search is still running.
        while (workers.has_idle() && answered.size() + workers.busy() < kAhead) {
            int next = graph.next_to_ask(asked);
            if (next < 0) break;
            auto [root, replay] = start_of(s, next);
            workers.send(static_cast<std::uint64_t>(next),
                         search_request(s.states[root].files, replay));
            asked[next] = graph.way(next);
            running[next] = 0;
        }
        std::optional<pool::Workers::Answer> answer =
            workers.wait([&](std::uint64_t tag, const std::string& tick) {
                running[static_cast<int>(tag)] = pool::WireIn(tick).number();
                report();
            });
        if (!answer) {
            report();
            continue;
        }
        int from = static_cast<int>(answer->tag);
        running.erase(from);
        if (s.states[from].searched) continue;
        answered[from] = {std::move(answer->bytes), asked[from]};
        if (asked[from] != graph.way(from)) graph.ask_again(from);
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

// Each part pairs a state with the taps made after starting from it. If state 5 was reached from 2
// and 2 from 0, the result is 0 with the taps to 2, then 2 with the taps to 5. For the new game it
// is empty.
std::vector<std::pair<int, std::vector<Tap>>> way_to(const Solution& s, int id) {
    std::vector<std::pair<int, std::vector<Tap>>> parts;
    for (int at = id; s.states[at].from >= 0; at = s.states[at].from)
        parts.insert(parts.begin(), {s.states[at].from, s.states[at].via});
    return parts;
}

}  // namespace app

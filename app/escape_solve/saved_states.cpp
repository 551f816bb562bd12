/*
 * Searches the graph of saved states from a new game, in order of total taps, as Dijkstra's
 * algorithm does. For each state taken from the queue, LocalSearch supplies the ways to other
 * saved states and perhaps to the level's end; files_key tells whether a state is already known.
 * Afterwards two backward walks over the recorded edges mark which states can still reach the end
 * and which depend on something left unsearched. way_to reads a shortest way back through the from
 * and via links.
 */
#include "app/escape_solve/saved_states.h"

#include <deque>
#include <queue>
#include <unordered_map>

namespace app {

namespace {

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

}  // namespace

Solution solve_level(const PlayConfig& config, int depth, std::size_t state_cap,
                     const std::function<void(const Progress&)>& progress) {
    Solution s;
    std::unordered_map<std::string, int> id_of;
    using Entry = std::pair<long long, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // Also while one saved state's search runs, which can take long: its games go on counting.
    const LocalSearch* running = nullptr;
    // The callback has to exist before the search it reads from, so it goes through a pointer that
    // is set once the search is built.
    auto report = [&] {
        if (progress && running)
            progress({s.states.size(), s.searched, s.states.size() - s.searched, running->plays()});
    };
    LocalSearch search(config, depth, report);
    running = &search;

    // State 0 is the new game: both files missing and 0 taps to reach it.
    s.states.push_back({});
    id_of.emplace(files_key(s.states[0].files), 0);
    queue.push({0, 0});
    while (!queue.empty()) {
        auto [taps, id] = queue.top();
        queue.pop();
        // A state is queued again whenever a shorter way to it turns up, and the old entry stays.
        // Reached by 7 taps and later by 5, it is searched at the 5 entry and the 7 entry is
        // dropped here.
        if (s.states[id].searched || taps != s.states[id].taps) continue;
        // Checked after stale entries are dropped, so the cap is reported only when a state really
        // remained to be searched.
        if (s.searched == state_cap) {
            s.state_cap = true;
            break;
        }
        LocalResult local = search.from(s.states[id].files);
        s.plays = search.plays();
        ++s.searched;
        // The nearest state with an end need not give the shortest total: an end 9 taps away from
        // a state at 2 makes 11, and one 3 taps away from a state at 6 makes 9. On a tie the
        // earlier find stays.
        if (local.end &&
            (s.end_state < 0 || taps + static_cast<long long>(local.end->size()) < s.end_taps)) {
            s.end_state = id;
            s.end_taps = taps + static_cast<long long>(local.end->size());
        }
        std::vector<int> next;
        for (auto& [files, way] : local.edges) {
            auto [it, added] = id_of.emplace(files_key(files), static_cast<int>(s.states.size()));
            // A new state starts with -1 taps, which marks that no way to it is known, so the test
            // below gives it one at once. Adding it can move the vector's elements, so the
            // reference to the target is taken after this line.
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
        // Taken only now, since the loop above may have moved the states.
        SavedState& state = s.states[id];
        state.searched = true;
        state.local = std::move(local);
        state.next = std::move(next);
        report();
    }
    s.errors = search.errors();
    s.taps = search.taps();

    // A searched state can be in both lists, when it has an end and its search was also cut.
    std::vector<bool> ends(s.states.size()), cut(s.states.size());
    for (std::size_t i = 0; i < s.states.size(); ++i) {
        ends[i] = s.states[i].searched && s.states[i].local.end.has_value();
        cut[i] = !s.states[i].searched || s.states[i].local.cut();
    }
    s.finishable = reaching(s, ends);
    s.undecided = reaching(s, cut);
    // A known way to the end settles the question, whatever else was left unsearched.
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

#include "app/escape_solve/hint_writer.h"

#include <fstream>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/escape_solve/report.h"
#include "platform/data_file.h"
#include "platform/storage/checksum.h"

namespace app {

namespace {

constexpr long long kFar = std::numeric_limits<long long>::max();

// The preference keys whose values tell the states apart, as the key reads them: a key every
// state holds alike (a setting the level never changes) is left out, so a change of it keeps
// the place.
std::vector<std::string> telling_keys(const Solution& s, const std::vector<int>& states) {
    std::map<std::string, std::set<std::string>> values;
    std::vector<nlohmann::json> stores;
    for (int id : states) {
        nlohmann::json store = nlohmann::json::object();
        if (const auto& prefs = s.states[id].files.prefs) {
            std::string error;
            if (auto parsed = rt::parse_data_json(*prefs, &error); parsed && parsed->is_object())
                store = std::move(*parsed);
        }
        for (const auto& [key, value] : store.items()) values[key];
        stores.push_back(std::move(store));
    }
    for (const nlohmann::json& store : stores)
        for (auto& [key, seen] : values) seen.insert(game::hint_pref_value(store, key));
    std::vector<std::string> keys;
    for (const auto& [key, seen] : values)
        if (seen.size() > 1) keys.push_back(key);
    return keys;
}

std::vector<std::string> targets(const std::vector<Tap>& taps) {
    std::vector<std::string> out;
    for (const Tap& t : taps) out.push_back(t.target);
    return out;
}

// Taps to the end on a shortest way, per state (kFar when none), by the taps a player makes:
// a restart is no tap of theirs, nor a way out of the level and back.
std::vector<long long> taps_to_end(const Solution& s) {
    std::vector<long long> far(s.states.size(), kFar);
    for (std::size_t i = 0; i < s.states.size(); ++i)
        if (s.states[i].searched && s.states[i].local.end)
            far[i] = static_cast<long long>(s.states[i].local.end->size());
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < s.states.size(); ++i) {
            const SavedState& st = s.states[i];
            for (std::size_t k = 0; k < st.next.size() && k < st.ways.size(); ++k) {
                const NextWay& w = st.ways[k];
                long long there = far[st.next[k]];
                if (w.taps.empty() || w.left || there == kFar) continue;
                long long via = there + static_cast<long long>(w.taps.size());
                if (via < far[i]) {
                    far[i] = via;
                    changed = true;
                }
            }
        }
    }
    return far;
}

// Which way on from state `id` a shortest way to the end takes: the index in its `next`, the first
// such in the order found, or -1 when its own taps end the level (or it has none).
int way_on(const Solution& s, const std::vector<long long>& far, int id) {
    const SavedState& st = s.states[id];
    if (st.local.end && static_cast<long long>(st.local.end->size()) == far[id]) return -1;
    for (std::size_t k = 0; k < st.next.size() && k < st.ways.size(); ++k) {
        const NextWay& w = st.ways[k];
        long long there = far[st.next[k]];
        if (!w.taps.empty() && !w.left && there != kFar &&
            there + static_cast<long long>(w.taps.size()) == far[id])
            return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

game::HintTable hint_table(const Solution& s, const std::string& scene,
                           const std::string& scene_check) {
    std::vector<long long> far = taps_to_end(s);
    std::vector<int> in_table;
    for (std::size_t i = 0; i < s.states.size(); ++i)
        if (far[i] != kFar) in_table.push_back(static_cast<int>(i));
    game::HintTable t;
    t.scene = scene;
    t.scene_check = scene_check;
    t.keys = telling_keys(s, in_table);
    auto key_of = [&](int id) {
        return game::hint_state_key(s.states[id].files.archive, s.states[id].files.prefs, t.keys);
    };
    for (int id : in_table) {
        const SavedState& st = s.states[id];
        game::HintEntry e;
        e.taps_to_end = static_cast<int>(far[id]);
        int k = way_on(s, far, id);
        if (k < 0) {
            e.taps = targets(*st.local.end);
            e.ends = true;
        } else {
            e.taps = targets(st.ways[k].taps);
            e.next = key_of(st.next[k]);
        }
        auto& into = st.going_on ? t.going_on : t.restarts;
        if (!into.emplace(key_of(id), std::move(e)).second)
            throw SolveError(
                "two saved states have one hint key: the table cannot tell them apart");
    }
    return t;
}

void write_hint_checks(const Solution& s, const NewGame& start, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<long long> far = taps_to_end(s);
    for (std::size_t i = 0; i < s.states.size(); ++i) {
        if (far[i] == kFar) continue;
        const SavedState& st = s.states[i];
        std::filesystem::path file = dir / ("state" + std::to_string(i) + ".run");
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (!out) throw SolveError("cannot write " + file.string());
        std::fprintf(out, "# From saved state %zu (%lld taps from the end), the hints' answers\n",
                     i, far[i]);
        auto way = way_to(s, static_cast<int>(i));
        print_way(s, start, way, out);
        if (!st.going_on && !way.empty()) {
            std::fputs("restart\n", out);
            if (st.local.start_frames > 0) std::fprintf(out, "frames %d\n", st.local.start_frames);
        }
        std::fputs("follow-hints restart\n", out);
        // The end's check, from the state whose taps end the level on the way.
        int at = static_cast<int>(i);
        for (int k = way_on(s, far, at); k >= 0; k = way_on(s, far, at)) at = s.states[at].next[k];
        const std::string& check = s.states[at].local.end_check;
        std::fprintf(out, "%s\n", check.c_str());
        std::fclose(out);
    }
}

}  // namespace app

/*
 * Works out how a joined code can be split back into key numbers or labels. Reader backtracks over
 * digit prefixes and passes each complete split to the caller's test, while the two string
 * functions fill tables by text position, so that a shared tail or start is worked out once. The
 * limits cap the results, as it is enough to tell none, one and several apart.
 */
#include "puzzles/code_lint.h"

#include <set>

namespace game {

namespace {

// Depth-first search over the splits of code, with now as the path so far. accept is held by
// reference, so a Reader must not outlive the call that made it.
struct Reader {
    std::string_view code;
    std::size_t keys;
    const std::function<bool(const Presses&)>& accept;
    std::size_t limit;
    std::vector<Presses> found;
    Presses now;

    // Shorter numbers come first: with 12 keys "110" gives 1, 1, 0, then 1, 10, then 11, 0 if
    // limit allows a third.
    void read(std::size_t at) {
        if (found.size() >= limit) return;
        if (at == code.size()) {
            if (accept(now)) found.push_back(now);
            return;
        }
        // "0" is a number; "05" is not.
        std::size_t longest = code[at] == '0' ? 1 : std::to_string(keys).size();
        long long value = 0;
        for (std::size_t len = 1; len <= longest && at + len <= code.size(); ++len) {
            char c = code[at + len - 1];
            if (c < '0' || c > '9') return;
            value = value * 10 + (c - '0');
            // More digits only make the value larger, so no longer number from here can name a
            // key.
            if (value >= static_cast<long long>(keys)) return;
            now.push_back(static_cast<int>(value));
            read(at + len);
            now.pop_back();
        }
    }
};

}  // namespace

std::vector<Presses> code_readings(std::string_view code, std::size_t keys,
                                   const std::function<bool(const Presses&)>& accept,
                                   std::size_t limit) {
    Reader r{code, keys, accept, limit, {}, {}};
    if (keys > 0) r.read(0);
    return r.found;
}

std::size_t count_joins(std::string_view text, const std::vector<std::vector<std::string>>& options,
                        std::size_t limit) {
    // ways[i][p]: the ways lists i.. make text from p on, capped at limit.
    std::size_t n = options.size();
    std::vector<std::vector<std::size_t>> ways(n + 1, std::vector<std::size_t>(text.size() + 1, 0));
    ways[n][text.size()] = 1;
    // Row i reads row i + 1, so the lists are taken from the last to the first. For "ab" with
    // lists {"a", "ab"} and {"b", ""}, row 1 holds 1 at positions 1 and 2, and ways[0][0] adds
    // both to 2.
    for (std::size_t i = n; i-- > 0;) {
        // A text listed twice is still one option and must not count as a second way.
        std::set<std::string_view> distinct(options[i].begin(), options[i].end());
        for (std::size_t p = 0; p <= text.size(); ++p) {
            std::size_t total = 0;
            for (std::string_view o : distinct)
                if (text.substr(p, o.size()) == o) total += ways[i + 1][p + o.size()];
            // Capping in each cell keeps the sums from growing with every further list.
            ways[i][p] = total < limit ? total : limit;
        }
    }
    return ways[0][0];
}

bool joins_keys(std::string_view text, const std::vector<std::string>& keys) {
    // reach[p]: the first p characters are some keys joined.
    std::vector<bool> reach(text.size() + 1, false);
    reach[0] = true;
    // An empty key adds nothing and is skipped. A match lies wholly inside text, so p + k.size()
    // stays within reach.
    for (std::size_t p = 0; p < text.size(); ++p)
        if (reach[p])
            for (const std::string& k : keys)
                if (!k.empty() && text.substr(p, k.size()) == k) reach[p + k.size()] = true;
    return reach[text.size()];
}

std::string presses_text(const Presses& presses) {
    std::string out;
    for (int k : presses) out += (out.empty() ? "" : ", ") + std::to_string(k);
    return out;
}

// Needs two readings or more; at() throws on fewer.
std::string read_two_ways(std::string_view code, const std::vector<Presses>& readings,
                          std::string_view opened) {
    return "\"" + std::string(code) + "\" reads as " + presses_text(readings.at(0)) + " and as " +
           presses_text(readings.at(1)) + ": either opens " + std::string(opened);
}

}  // namespace game

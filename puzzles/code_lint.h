#pragma once
// What escape-lint asks of a lock's answer: the ways a code can be entered. Codes are joined with
// no separator, so a code of key numbers from ten keys up, or of labels with symbols of several
// characters, may be read more than one way.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Presses = std::vector<int>;

// Finds the readings of `code` as key numbers 0 to keys - 1, in decimal without leading zeros
// and joined, that `accept` takes. Gives at most `limit` of them.
std::vector<Presses> code_readings(std::string_view code, std::size_t keys,
                                   const std::function<bool(const Presses&)>& accept,
                                   std::size_t limit = 2);

// Counts the ways `text` splits into one option of each list in turn (at most `limit`).
std::size_t count_joins(std::string_view text, const std::vector<std::vector<std::string>>& options,
                        std::size_t limit = 2);

// True when `text` splits into some sequence of the keys (each any number of times), and for "".
bool joins_keys(std::string_view text, const std::vector<std::string>& keys);

// "1, 0, 11"
std::string presses_text(const Presses& presses);

// Builds the warning for a code with two readings: "\"110\" reads as 1, 1, 0 and as 1, 10: either
// opens the lock".
std::string read_two_ways(std::string_view code, const std::vector<Presses>& readings,
                          std::string_view opened);

}  // namespace game

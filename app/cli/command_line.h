#pragma once
// The command line as the tools read it, with CLI11: every mistake is one line in their own words.

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

enum class ParseResult { run, help, refused };

// Reads argv into the options of `cli`; a repeated option keeps its last value. Refused: *error
// is one line, `unknown option "X"`, `--x needs a value`, `bad value "V" for --x`, or CLI11's
// own words for anything else (`--x is required`).
ParseResult parse_command_line(CLI::App& cli, int argc, char** argv, std::string* error);

// An option whose value `take` checks and stores; a value it refuses is `bad value "V" for NAME`.
CLI::Option* add_checked_option(CLI::App& cli, const std::string& name,
                                std::function<bool(const std::string& value)> take,
                                const std::string& description);

// The whole of `text` as a number (finite, when floating) of at least `min`, or above it.
template <class T>
bool read_number(const std::string& text, T& out, T min, bool above_min = false) {
    T n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(n)) return false;
    if (n < min || (above_min && n == min)) return false;
    out = n;
    return true;
}

}  // namespace app

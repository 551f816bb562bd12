#pragma once
// Numbers and values as escape-run reads and prints them.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// Two numbers closer than this are equal.
constexpr double kTolerance = 1e-5;

bool near(double a, double b);
// A finite number, the whole word; nullopt otherwise.
std::optional<double> parse_number(const std::string& s);
std::optional<long long> parse_integer(const std::string& s);
// Shortest readable form: 1, 0.5, 1e-06.
std::string format_number(double v);
// In quotes with \" and \\ escapes, as a script would write it.
std::string quoted(const std::string& s);
// Quoted only when the word would not read back as itself.
std::string word(const std::string& s);
// Compact JSON with numbers in format_number's form.
std::string format_json(const nlohmann::json& j);

// `actual` equals `expected`, numbers within kTolerance. An expected "#id" or "#id:Type" string
// matches the reference that `ref_of` gives it, the form a field writes.
bool json_matches(const nlohmann::json& actual, const nlohmann::json& expected,
                  const std::function<std::optional<std::string>(const std::string&)>& ref_of);

}  // namespace app

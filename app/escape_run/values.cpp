/*
 * Converts between script text and values, and compares JSON with a tolerance on numbers. The
 * printing side builds on quoted() and format_number(), so what word() prints can be read back by
 * the tokenizer. json_matches() and format_json() call themselves for nested arrays and objects,
 * and leave the kinds they do not treat specially to the JSON library.
 */
#include "app/escape_run/values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

// The difference is absolute, not relative: 1000000 and 1000000.1 are not near. NaN is near
// nothing, itself included.
bool near(double a, double b) {
    return std::fabs(a - b) <= kTolerance;
}

std::optional<double> parse_number(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end at the p and is
    // refused. The finite test refuses inf, nan and 1e999, which comes out infinite.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> parse_integer(const std::string& s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes no leading plus sign and reports overflow, so +5 and 9223372036854775808
    // both give nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string format_number(double v) {
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    // %g keeps six significant digits: 1234567.0 prints as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string word(const std::string& s) {
    // An empty word needs quotes to be a word at all, and a # at the front could start a comment.
    bool plain = !s.empty() && s.find_first_of(" \t\r\n\"\\#") == std::string::npos;
    return plain ? s : quoted(s);
}

std::string format_json(const nlohmann::json& j) {
    // Integers bypass format_number(), whose six digits would round them: 1234567 stays as it is.
    if (j.is_number_integer()) return j.dump();
    if (j.is_number()) return format_number(j.get<double>());
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? "," : "") + format_json(j[i]);
        return out + "]";
    }
    if (j.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += (first ? "" : ",") + nlohmann::json(it.key()).dump() + ":" +
                   format_json(it.value());
            first = false;
        }
        return out + "}";
    }
    return j.dump();
}

bool json_matches(const nlohmann::json& actual, const nlohmann::json& expected,
                  const std::function<std::optional<std::string>(const std::string&)>& ref_of) {
    // Both sides are compared as doubles, so an integer 2 matches 2.000001.
    if (actual.is_number() && expected.is_number())
        return near(actual.get<double>(), expected.get<double>());
    if (actual.is_string() && expected.is_string()) {
        const auto& a = actual.get_ref<const std::string&>();
        const auto& e = expected.get_ref<const std::string&>();
        if (a == e) return true;
        // Plain equality came first, so an actual "#5" matches an expected "#5" without a lookup.
        // Otherwise ref_of must be callable; a nullopt from it means no match.
        if (e.size() > 1 && e.front() == '#')
            if (auto ref = ref_of(e)) return *ref == a;
        return false;
    }
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!json_matches(actual[i], expected[i], ref_of)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // Equal sizes, with each expected key found, mean that neither side has a key the other
        // lacks.
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end() || !json_matches(*found, it.value(), ref_of)) return false;
        }
        return true;
    }
    return actual == expected;
}

}  // namespace app

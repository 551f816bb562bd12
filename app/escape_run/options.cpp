#include "app/escape_run/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

constexpr const char* kResumeLine = "--resume-line";
constexpr const char* kResumeFailures = "--resume-failures";

bool parse_int(const std::string& s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_positive(const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(*out) && *out > 0;
}

}  // namespace

std::optional<RunOptions> parse_options(int argc, char** argv, std::string* error) {
    RunOptions o;
    o.program = argc > 0 ? argv[0] : "escape-run";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--describe") {
            o.describe = true;
            o.given.push_back(arg);
            continue;
        }
        bool known = arg == "--data" || arg == "--save-dir" || arg == "--scene" || arg == "--dt" ||
                     arg == "--script" || arg == kResumeLine || arg == kResumeFailures;
        if (!known) {
            *error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            *error = "option " + arg + " needs a value";
            return std::nullopt;
        }
        std::string value = argv[++i];
        bool ok = true;
        if (arg == "--data")
            o.data_dir = value;
        else if (arg == "--save-dir")
            o.save_dir = value;
        else if (arg == "--scene")
            o.scene = value;
        else if (arg == "--script")
            o.script = value;
        else if (arg == "--dt")
            ok = parse_positive(value, &o.dt);
        else if (arg == kResumeLine)
            ok = parse_int(value, &o.resume_line) && o.resume_line >= 1;
        else
            ok = parse_int(value, &o.failures) && o.failures >= 0;
        if (!ok) {
            *error = "bad value \"" + value + "\" for " + arg;
            return std::nullopt;
        }
        if (arg != kResumeLine && arg != kResumeFailures) {
            o.given.push_back(arg);
            o.given.push_back(value);
        }
    }
    return o;
}

std::vector<std::string> restart_args(const RunOptions& options, int next_line, int failures) {
    std::vector<std::string> args{options.program};
    args.insert(args.end(), options.given.begin(), options.given.end());
    args.insert(args.end(), {kResumeLine, std::to_string(next_line), kResumeFailures,
                             std::to_string(failures)});
    return args;
}

}  // namespace app

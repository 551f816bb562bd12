#include "app/escape/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

bool parse_size(std::string_view text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

bool parse_seconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

const char* escape_usage() {
    return "usage: escape [--data DIR] [--save-dir DIR] [--scene NAME] [--size WxH] [--font FILE]\n"
           "              [--screenshot FILE.png [--after SECONDS]]\n";
}

std::optional<EscapeOptions> parse_escape_options(int argc, char** argv, std::string* error) {
    EscapeOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            o.help = true;
            continue;
        }
        if (opt != "--data" && opt != "--save-dir" && opt != "--scene" && opt != "--size" &&
            opt != "--font" && opt != "--screenshot" && opt != "--after") {
            *error = "unknown option \"" + opt + "\"";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            *error = opt + " needs a value";
            return std::nullopt;
        }
        std::string value = argv[++i];
        bool ok = true;
        if (opt == "--data")
            o.data_dir = value;
        else if (opt == "--save-dir")
            o.save_dir = value;
        else if (opt == "--scene")
            o.scene = value;
        else if (opt == "--size")
            ok = parse_size(value, o.width, o.height);
        else if (opt == "--font")
            o.font = value;
        else if (opt == "--screenshot")
            o.screenshot = value;
        else
            ok = parse_seconds(value, o.after);
        if (!ok || value.empty()) {
            *error = "bad value \"" + value + "\" for " + opt;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app

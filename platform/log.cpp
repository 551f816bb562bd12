#include "platform/log.h"

#include <algorithm>

namespace rt {

void Log::write(LogLevel level, std::string text) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fprintf(echo_, "%s%s\n", level == LogLevel::error ? "error: " : "", text.c_str());
        std::fflush(echo_);
    }
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

int Log::error_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::error; }));
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::set_echo(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
}

}  // namespace rt

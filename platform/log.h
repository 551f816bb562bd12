#pragma once
// Info and error lines. Kept in memory so tests and escape-run can read them, and echoed to a
// stream when one is set. Safe to write from the file writer's thread.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { info, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void info(std::string text) { write(LogLevel::info, std::move(text)); }
    void error(std::string text) { write(LogLevel::error, std::move(text)); }

    std::vector<LogLine> lines() const;
    bool contains(std::string_view text) const;
    int error_count() const;
    void clear();

    // Lines are also printed here ("error: ..." for errors); nullptr keeps them quiet.
    void set_echo(std::FILE* stream);

private:
    void write(LogLevel level, std::string text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::FILE* echo_ = nullptr;
};

}  // namespace rt

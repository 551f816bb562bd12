#pragma once
// Info and error lines. The newest lines are kept in memory so tests and escape-run can read them
// (older ones are dropped and counted), and every line is echoed to a stream when one is set;
// debug lines (the game's own traces) only when asked for.
// Safe to write from the file writer's thread.
//
// Repeats: a line written for a call of a source (a behaviour's own lines, or one lifecycle call
// of a component at the error boundary) that is the same as that call's last line is counted
// instead of written, until the run ends: the call writes another line, end_run() for it,
// end_runs() (pause, quit), or the source is gone. A run that counted N repeats ends with one
// line "<the line> (repeated N more times)" ("1 more time"), at the level of the line. What is
// counted is not echoed either.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class Object;
struct Anchor;

enum class LogLevel { info, error, debug };

struct LogLine {
    LogLevel level;
    std::string text;
    // A run's last line stands for this many repeats that were not written.
    int repeats = 0;
};

class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    void info(std::string text) { write(LogLevel::info, std::move(text), 0); }
    void error(std::string text) { write(LogLevel::error, std::move(text), 0); }
    void debug(std::string text) { write(LogLevel::debug, std::move(text), 0); }
    // A line of `source`'s call `call` (empty: the source's own lines), with the repeat rule above.
    // True when it was written, false when it was counted as a repeat.
    bool info_from(const Object& source, std::string_view call, std::string text) {
        return write_from(LogLevel::info, source, call, std::move(text));
    }
    bool error_from(const Object& source, std::string_view call, std::string text) {
        return write_from(LogLevel::error, source, call, std::move(text));
    }
    bool debug_from(const Object& source, std::string_view call, std::string text) {
        return write_from(LogLevel::debug, source, call, std::move(text));
    }
    // Ends the run of that call: its next line is written again.
    void end_run(const Object& source, std::string_view call);
    // A call of the source (not its own lines) has a run open.
    bool has_open_calls(const Object& source) const;
    // Ends every run.
    void end_runs();

    // The lines kept in memory, oldest first.
    std::vector<LogLine> lines() const;
    bool contains(std::string_view text) const;
    // Error lines written (not counted as repeats), those dropped from memory included.
    int error_count() const;
    // Lines dropped from memory to keep within the capacity.
    std::size_t dropped() const;
    void set_capacity(std::size_t lines);
    void clear();

    // Lines are also printed here ("error: ..." for errors); nullptr keeps them quiet.
    void set_echo(std::FILE* stream);
    // Debug lines are kept either way; echoed only when this is on (off by default).
    void set_echo_debug(bool on);

private:
    struct Run {
        std::string call;
        LogLevel level = LogLevel::info;
        std::string text;
        int repeats = 0;
        std::uint64_t began = 0;  // orders the lines that close runs together
    };
    struct Source {
        // Holds the anchor, so that no other object takes its address while runs are open.
        std::shared_ptr<Anchor> anchor;
        std::vector<Run> runs;
    };

    void write(LogLevel level, std::string text, int repeats);
    bool write_from(LogLevel level, const Object& source, std::string_view call, std::string text);
    // The line that closes a run, when it counted repeats; needs mutex_.
    void close(Run& run);
    // Ends the runs of the sources `pick` selects, in the order they began, and drops those
    // sources; needs mutex_.
    template <class Pick>
    void end_sources(Pick pick);
    void append(LogLevel level, std::string text, int repeats);

    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
    std::size_t capacity_ = kDefaultCapacity;
    std::size_t dropped_ = 0;
    int errors_ = 0;
    std::unordered_map<const Anchor*, Source> sources_;
    std::size_t sweep_at_ = 64;
    std::uint64_t runs_begun_ = 0;
    std::FILE* echo_ = nullptr;
    bool echo_debug_ = false;
};

}  // namespace rt

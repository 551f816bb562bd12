/*
 * Keeps a bounded list of log lines and folds repeated messages into a count. Lines enter through
 * append, which escapes and echoes them, counts errors and drops the oldest past the capacity.
 * write_from keeps a run for each source object and call: a new message is written at once, equal
 * ones are counted, and close writes the count when the run ends or its message changes. append,
 * close and end_sources take no lock and expect their caller to hold mutex_.
 */
#include "platform/log.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/text_escape.h"

namespace rt {

void Log::write(LogLevel level, std::string text, int repeats) {
    std::lock_guard lock(mutex_);
    append(level, std::move(text), repeats);
}

void Log::append(LogLevel level, std::string text, int repeats) {
    // Lines carry names and links from files: a line stays one line, whole, on any terminal.
    text = escape_control(text);
    if (echo_ && (level != LogLevel::debug || echo_debug_)) {
        std::fprintf(echo_, "%s%s\n", level == LogLevel::error ? "error: " : "", text.c_str());
        std::fflush(echo_);
    }
    // A summary line carries a repeat count above 0 and is no new error, so an error written five
    // times in one run counts once.
    if (level == LogLevel::error && repeats == 0) ++errors_;
    lines_.push_back({level, std::move(text), repeats});
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

bool Log::write_from(LogLevel level, const Object& source, std::string_view call,
                     std::string text) {
    std::lock_guard lock(mutex_);
    if (sources_.size() >= sweep_at_) {
        // Sources that are gone end their runs.
        end_sources([](const Source& s) { return s.anchor->object == nullptr; });
        // Sweeping at twice what is left keeps sweeps rare: 40 remaining sources put the next one
        // at 80, and 10 put it at the minimum of 64.
        sweep_at_ = std::max<std::size_t>(64, 2 * sources_.size());
    }
    Source& s = sources_[source.anchor().get()];
    // The entry keeps the anchor and not the object, so a later sweep can ask it whether the
    // object is gone.
    if (!s.anchor) s.anchor = source.anchor();
    auto it =
        std::find_if(s.runs.begin(), s.runs.end(), [&](const Run& r) { return r.call == call; });
    if (it != s.runs.end() && it->level == level && it->text == text) {
        ++it->repeats;
        return false;
    }
    if (it == s.runs.end()) {
        it = s.runs.insert(s.runs.end(), Run{std::string(call), level, {}, 0});
    } else {
        // The old message's count is written before the new message, so it stands above it in the
        // log.
        close(*it);
    }
    it->level = level;
    // Copied before append takes the text by move. The run keeps the unescaped text, which is what
    // the next call is compared with.
    it->text = text;
    it->repeats = 0;
    it->began = ++runs_begun_;
    append(level, std::move(text), 0);
    return true;
}

// Three equal messages give the line itself and then "... (repeated 2 more times)"; a message
// written once gets no summary.
void Log::close(Run& run) {
    if (run.repeats == 0) return;
    std::string count =
        std::to_string(run.repeats) + (run.repeats == 1 ? " more time" : " more times");
    append(run.level, run.text + " (repeated " + count + ")", run.repeats);
    run.repeats = 0;
}

// Once a run is ended, the same message from this source is written in full again. A source goes
// with its last run.
void Log::end_run(const Object& source, std::string_view call) {
    std::lock_guard lock(mutex_);
    auto s = sources_.find(source.anchor().get());
    if (s == sources_.end()) return;
    auto& runs = s->second.runs;
    auto it = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.call == call; });
    if (it == runs.end()) return;
    close(*it);
    runs.erase(it);
    if (runs.empty()) sources_.erase(s);
}

// Runs under an empty call name do not count as open.
bool Log::has_open_calls(const Object& source) const {
    std::lock_guard lock(mutex_);
    auto s = sources_.find(source.anchor().get());
    if (s == sources_.end()) return false;
    const auto& runs = s->second.runs;
    return std::any_of(runs.begin(), runs.end(), [](const Run& r) { return !r.call.empty(); });
}

void Log::end_runs() {
    std::lock_guard lock(mutex_);
    end_sources([](const Source&) { return true; });
}

template <class Pick>
void Log::end_sources(Pick pick) {
    std::vector<Run*> ending;
    for (auto& [anchor, s] : sources_)
        if (pick(s))
            for (Run& r : s.runs) ending.push_back(&r);
    // The map's order is the addresses': the lines come in the order the runs began.
    std::sort(ending.begin(), ending.end(), [](Run* a, Run* b) { return a->began < b->began; });
    for (Run* r : ending) close(*r);
    // Erased only now because ending points at runs inside these entries. pick is asked a second
    // time here and must give the same answer as above, or a run could vanish without its count.
    std::erase_if(sources_, [&](const auto& entry) { return pick(entry.second); });
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

// Compares whole lines, in their escaped form; a part of a line does not match.
bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

int Log::error_count() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

std::size_t Log::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void Log::set_capacity(std::size_t lines) {
    std::lock_guard lock(mutex_);
    // At least 1, so that trimming in append cannot drop the line it has just added.
    capacity_ = std::max<std::size_t>(1, lines);
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

// Open runs are dropped without writing their counts, so the next message of each is written as
// new.
void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    dropped_ = 0;
    errors_ = 0;
    sources_.clear();
}

void Log::set_echo_debug(bool on) {
    std::lock_guard lock(mutex_);
    echo_debug_ = on;
}

// Null turns the echo off, as append tests for it.
void Log::set_echo(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
}

}  // namespace rt

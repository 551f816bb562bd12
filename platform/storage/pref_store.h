#pragma once
// Integer and string preferences in one JSON file: one flat object, keys sorted, ints as JSON
// numbers, strings as JSON strings, e.g. {"level":3,"mute":0,"saveitm5":"item10"}.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/log.h"
#include "platform/storage/file_writer.h"

namespace rt {

// Integer and string preferences in one JSON file. Writes stay in memory until flush(); the frame
// loop calls flush() at the end of every frame that changed something, on pause and on quit.
// Not thread-safe: use it from one thread (the writer behind it may be shared).
class PrefStore {
public:
    // Loads `file` at once. An unreadable file (not JSON, top level not an object) is moved aside
    // (renamed next to itself, never deleted: e.g. "prefs.json.unreadable", or ".unreadable-2" etc.
    // if that exists), one error line is logged naming the file, the reason and where it went, and
    // the store starts empty. A member that is neither an integer fitting in 32 bits nor a string
    // is skipped with one error line naming the key; the others load.
    PrefStore(FileWriter& writer, std::filesystem::path file, Log& log);
    int get_int(std::string_view key) const;             // missing, or a string: 0
    std::string get_string(std::string_view key) const;  // missing, or an int: ""
    void set_int(std::string_view key, int value);
    void set_string(std::string_view key, std::string_view value);
    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void clear();
    bool is_dirty() const;
    void
    flush();  // when dirty: serialise and hand the bytes to the writer (does not wait for disk)
    const std::filesystem::path& file() const;
    // The file was unreadable at load and moved aside: the store started empty. What other files
    // held beside it (a level's archive) no longer has its keys.
    bool was_set_aside() const { return set_aside_; }

    // The bytes flush() would hand over (the file format).
    std::string serialise() const;

private:
    using Value = std::variant<int, std::string>;

    void load();
    // Parses `bytes` into values_. False with a one-line reason when the whole file is unreadable.
    bool parse(const std::string& bytes, std::string* reason);
    void move_aside(const std::string& reason);
    void set(std::string_view key, Value value);

    FileWriter& writer_;
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool set_aside_ = false;
};

}  // namespace rt

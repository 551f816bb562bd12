/*
 * Keeps a flat table of integers and strings in memory and mirrors it to one JSON object on disk.
 * The constructor loads the file through the FileWriter; from then on lookups and changes touch
 * only values_, and a real change raises dirty_. flush() turns the whole table into JSON and hands
 * it to the writer, but only while dirty_ is set. A file that cannot be used as a whole is renamed
 * out of the way and the store starts empty, while a single bad entry costs only that entry. No
 * lock is taken here, so threads sharing one store must take turns themselves.
 */
#include "platform/storage/pref_store.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/storage/atomic_file.h"
#include "platform/text_escape.h"

namespace rt {

namespace {

using Json = nlohmann::json;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the reason.
std::string parse_reason(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return escape_control(text);
}

// A key as it appears in messages: JSON-quoted (quotes, backslashes, control characters escaped).
std::string quoted_key(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Integers and strings fall through to type_name(), so a top level of 5 reads "a number".
std::string kind_of(const Json& v) {
    if (v.is_number_float()) return "a non-integer number";
    if (v.is_boolean()) return "a boolean";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_null()) return "null";
    return std::string("a ") + v.type_name();
}

// Something (file, folder, dangling link ...) exists at `path`, or its state cannot be known.
bool something_at(const std::filesystem::path& path) {
    // symlink_status does not follow links, so a dangling one still counts. An error other than a
    // missing path gives a type that is not not_found, which makes the answer true.
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

PrefStore::PrefStore(FileWriter& writer, std::filesystem::path file, Log& log)
    : writer_(writer), file_(std::move(file)), log_(log) {
    load();
}

// No file at all is the normal first start and ends quietly. When a delete is still waiting,
// read() gives nothing although the file is on disk; the flush lets the delete land, and the
// second look then finds nothing to move aside.
void PrefStore::load() {
    // Bytes still waiting in the writer are the newest version of the file (e.g. a store over the
    // same file flushed a moment ago).
    std::optional<std::string> bytes = writer_.read(file_);
    std::string reason;
    if (bytes ? parse(*bytes, &reason) : !something_at(file_)) return;

    // Something is wrong. Let the writer settle first (a delete or a write may be waiting), then
    // judge what is on disk: that is the file that gets moved aside.
    writer_.flush();
    values_.clear();
    // Read past the writer on purpose: the rename acts on the disk file, so the verdict must be
    // about those bytes and not about ones the writer still holds.
    bytes = read_whole_file(file_);
    if (bytes) {
        if (parse(*bytes, &reason)) return;
    } else {
        if (!something_at(file_)) return;
        reason = "it is not a readable file";
    }
    move_aside(reason);
}

// True means the top level was an object, even if entries were skipped. On false, values_ is left
// as it was and *reason is filled for the log.
bool PrefStore::parse(const std::string& bytes, std::string* reason) {
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::exception& e) {
        *reason = "not JSON: " + parse_reason(e.what());
        return false;
    }
    if (!root.is_object()) {
        *reason = "the top level is " + kind_of(root) + ", not an object";
        return false;
    }
    values_.clear();
    const std::string shown = path_for_message(file_);
    for (auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values_.insert_or_assign(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(INT_MAX)) {
                values_.insert_or_assign(key, static_cast<int>(n));
            } else {
                log_.error("prefs '" + shown + "': skipped key " + quoted_key(key) + ": " +
                           std::to_string(n) + " does not fit in 32 bits");
            }
        } else if (value.is_number_integer()) {
            auto n = value.get<std::int64_t>();
            if (n >= INT_MIN && n <= INT_MAX) {
                values_.insert_or_assign(key, static_cast<int>(n));
            } else {
                log_.error("prefs '" + shown + "': skipped key " + quoted_key(key) + ": " +
                           std::to_string(n) + " does not fit in 32 bits");
            }
        } else {
            // A skipped entry does not raise dirty_, so it stays in the file until some change
            // makes flush() rewrite the file without it.
            log_.error("prefs '" + shown + "': skipped key " + quoted_key(key) +
                       ": expected a 32-bit integer or a string, found " + kind_of(value));
        }
    }
    return true;
}

void PrefStore::move_aside(const std::string& reason) {
    set_aside_ = true;
    const std::string shown = path_for_message(file_);
    const std::string head = "prefs '" + shown + "' is unreadable (" + reason + ")";
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path aside = file_;
        // The first try is ".unreadable", then ".unreadable-2", ".unreadable-3" and so on; a taken
        // name moves on to the next, so earlier set-aside files survive.
        aside += n == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n);
        std::string error;
        switch (rename_without_replacing(file_, aside, &error)) {
            case RenameResult::ok:
                log_.error(head + "; moved it to '" + path_for_message(aside) + "'" +
                           (error.empty() ? "" : " (" + error + ")") + "; starting empty");
                dirty_ = true;  // the next flush puts a good file in its place
                return;
            case RenameResult::target_exists:
                continue;
            case RenameResult::failed:
                // dirty_ is not raised here, unlike after a successful move, so this failure alone
                // does not cause the file to be overwritten.
                log_.error(head + "; cannot move it aside: " + error + "; starting empty");
                return;
        }
    }
    log_.error(head + "; no free name to move it aside; starting empty");
}

// A missing key and a key holding a string both give 0; has() tells a stored 0 from an absent key.
int PrefStore::get_int(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

std::string PrefStore::get_string(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void PrefStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Values of different types compare unequal, so replacing the integer 1 with the string
        // "1" counts as a change.
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;  // unchanged: nothing to write
    }
    dirty_ = true;
}

void PrefStore::set_int(std::string_view key, int value) {
    set(key, Value(value));
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    set(key, Value(std::string(value)));
}

bool PrefStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

// The file is not deleted: the next flush() writes "{}" in its place.
void PrefStore::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PrefStore::is_dirty() const {
    return dirty_;
}

std::string PrefStore::serialise() const {
    // Starting from an object matters for an empty store: a default Json would come out as "null",
    // which parse() rejects.
    Json root = Json::object();  // std::map underneath: keys come out sorted (bytewise)
    for (const auto& [key, value] : values_) {
        if (const int* n = std::get_if<int>(&value)) {
            root[key] = *n;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    try {
        return root.dump();
    } catch (const Json::type_error&) {
        // A key or value that is not valid UTF-8 cannot be written as JSON; keep the file valid.
        log_.error("prefs '" + path_for_message(file_) +
                   "': a key or value is not valid UTF-8; its bad bytes are written as U+FFFD");
        return root.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// dirty_ drops at the hand-over, not when the bytes reach the disk; from there the writer holds
// them and retries a failed write. If the writer has a journal, they also wait for its commit().
void PrefStore::flush() {
    if (!dirty_) return;
    writer_.write(file_, serialise());
    dirty_ = false;
}

const std::filesystem::path& PrefStore::file() const {
    return file_;
}

}  // namespace rt

/*
 * Feeds arbitrary bytes to a preference store as its file and throws Broken when a rule fails. One
 * parse of the same bytes decides which rules apply: a JSON object must load member by member, and
 * anything else must be moved aside whole and leave an empty store. Either way a change is then
 * flushed through the store and the writer, and a second store must read the result back equal,
 * with no error logged.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "fuzz/entries.h"
#include "platform/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

void check(bool holds, const std::string& what) {
    if (!holds) throw Broken(what);
}

bool loads(const Json& v) {
    if (v.is_string()) return true;
    // The unsigned test comes first because nlohmann also calls an unsigned value an integer:
    // 18446744073709551615 read as int64 would turn into -1 and pass, while here it exceeds
    // INT_MAX and is refused.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (v.is_number_integer())
        return v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    return false;
}

}  // namespace

void prefs(std::string_view bytes) {
    const fs::path dir = fs::path(scratch_root()) / "prefs";
    // A file moved aside for an earlier input would falsify the checks on prefs.json.unreadable.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    rt::Log log;
    rt::FileWriter writer(log);
    std::string written;
    {
        rt::PrefStore store(writer, file, log);
        // With exceptions off a syntax error gives a discarded value, which is no object, so
        // broken text and valid JSON such as [1] take the same branch.
        Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!doc.is_object()) {
            check(!fs::exists(file), "an unreadable file stays in place");
            check(rt::read_whole_file(dir / "prefs.json.unreadable") == std::string(bytes),
                  "an unreadable file is not kept byte for byte beside it");
            check(store.serialise() == "{}", "a store over an unreadable file is not empty");
            check(log.error_count() == 1, "an unreadable file gives other than one error line");
        } else {
            check(rt::read_whole_file(file) == std::string(bytes), "a readable file was changed");
            check(!fs::exists(dir / "prefs.json.unreadable"), "a readable file was moved aside");
            int skipped = 0;
            for (auto& [key, value] : doc.items()) {
                if (!loads(value)) {
                    ++skipped;
                    check(!store.has(key), "a member of a wrong type loaded: " + key);
                } else if (value.is_string()) {
                    check(store.get_string(key) == value.get<std::string>(),
                          "a string changed: " + key);
                } else {
                    check(store.get_int(key) == value.get<int>(), "an int changed: " + key);
                }
            }
            check(log.error_count() == skipped, "not one error line per skipped member");
        }
        for (const auto& line : log.lines())
            check(line.text.find('\n') == std::string::npos, "an error line holds a line break");
        // A change and its undoing: the store writes its file even when the values are as loaded.
        bool had = store.has("fuzz");
        store.set_int("fuzz", 1);
        // A "fuzz" member that loaded stays, now as 1.
        if (!had) store.remove("fuzz");
        written = store.serialise();
        store.flush();
    }
    writer.flush();
    // What the store wrote is what the next start reads, without a word.
    rt::Log again;
    rt::PrefStore reread(writer, file, again);
    check(reread.serialise() == written, "the written file reads back otherwise");
    check(again.error_count() == 0, "the written file is not clean");
}

}  // namespace fuzz

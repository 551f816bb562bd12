/*
 * Packs a set of file replacements and deletions into one byte string and reads it back all or
 * nothing. write_journal emits the header, the entries and a check over both; read_journal walks
 * the same layout and hands out entries only once the check matches. read_as_started looks a
 * single file up that way before turning to the disk. Nothing here writes to disk.
 */
#include "platform/storage/commit_journal.h"

#include <charconv>

#include "platform/storage/atomic_file.h"
#include "platform/storage/checksum.h"

namespace rt {

namespace {

constexpr std::string_view kHeader = "escape-commit 1\n";

// Reads up to the next newline from `pos`; false when there is none.
bool next_line(std::string_view all, std::size_t& pos, std::string_view* line) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) return false;
    *line = all.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

}  // namespace

bool is_journal_name(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The unsigned type matters: as negative chars, bytes from 0x80 up (UTF-8 names) would count
    // as <= ' ' and be refused.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c <= ' ' || c == 0x7f) return false;
    return true;
}

std::string write_journal(const std::vector<JournalEntry>& entries) {
    std::string out(kHeader);
    for (const JournalEntry& e : entries) {
        if (e.bytes) {
            // The size goes ahead of the contents, so these may hold newlines or even a line
            // starting with "end ": the reader skips them by count. "hello" for a.json becomes
            // "write a.json 5", the five bytes and a newline.
            out += "write " + e.name + " " + std::to_string(e.bytes->size()) + "\n";
            out += *e.bytes;
            out += '\n';
        } else {
            out += "remove " + e.name + "\n";
        }
    }
    out += "end " + check_of(out) + "\n";
    return out;
}

std::optional<std::vector<JournalEntry>> read_journal(const std::string& bytes,
                                                      std::string* reason) {
    auto fail = [&](const char* why) -> std::optional<std::vector<JournalEntry>> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    std::string_view all(bytes);
    if (all.substr(0, kHeader.size()) != kHeader) return fail("it is not a commit journal");
    std::size_t pos = kHeader.size();
    std::vector<JournalEntry> entries;
    for (;;) {
        std::size_t line_start = pos;
        std::string_view line;
        if (!next_line(all, pos, &line)) return fail("it ends before its check line");
        if (line.substr(0, 4) == "end ") {
            if (pos != all.size()) return fail("it goes on past its check line");
            // The check covers everything before this line, the same bytes write_journal hashed
            // before appending it.
            if (line.substr(4) != check_of(all.substr(0, line_start)))
                return fail("its check does not match its contents");
            return entries;
        }
        JournalEntry e;
        if (line.substr(0, 7) == "remove ") {
            e.name = std::string(line.substr(7));
        } else if (line.substr(0, 6) == "write ") {
            std::string_view rest = line.substr(6);
            // The size follows the last blank; a name that itself holds a blank is split correctly
            // here and then refused by is_journal_name.
            std::size_t blank = rest.rfind(' ');
            if (blank == std::string_view::npos) return fail("a write has no size");
            e.name = std::string(rest.substr(0, blank));
            std::string_view size_text = rest.substr(blank + 1);
            std::size_t size = 0;
            auto r = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
            if (r.ec != std::errc() || r.ptr != size_text.data() + size_text.size())
                return fail("a write's size is not a number");
            // The order keeps the unsigned subtraction from wrapping: size is first known to fit
            // in what is left. With 6 bytes left and size 5, one byte remains, and it must be the
            // closing newline.
            if (size > all.size() - pos || all.size() - pos - size < 1 || all[pos + size] != '\n')
                return fail("a write's bytes run past the end");
            e.bytes = std::make_shared<const std::string>(all.substr(pos, size));
            pos += size + 1;
        } else {
            return fail("it holds a line that is neither a write nor a remove");
        }
        if (!is_journal_name(e.name)) return fail("it names a file outside its folder");
        entries.push_back(std::move(e));
    }
}

std::optional<std::string> read_as_started(const std::filesystem::path& file,
                                           const std::filesystem::path& journal) {
    // The first entry with the file's name decides, and a removal gives nullopt even if the file
    // is still on disk. A missing or damaged journal, or one without the name, falls through to
    // the disk.
    if (auto bytes = read_whole_file(journal))
        if (auto entries = read_journal(*bytes, nullptr))
            for (const JournalEntry& e : *entries)
                if (e.name == file.filename().string())
                    return e.bytes ? std::optional(*e.bytes) : std::nullopt;
    return read_whole_file(file);
}

}  // namespace rt

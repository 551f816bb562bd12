#pragma once
// The journal that makes several files land as one: before the first of them is replaced, the
// whole set is written to one file beside them (atomically), and it is deleted once every file
// is in place. A kill in between leaves the journal, and the next start finishes its work. So a
// kill leaves all the files of a commit or none of them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct JournalEntry {
    std::string name;                          // a file of the journal's folder, no path
    std::shared_ptr<const std::string> bytes;  // null: the file is deleted
};

// The journal's bytes: a header line, the entries, and a check line over everything before it.
std::string write_journal(const std::vector<JournalEntry>& entries);

// The entries of journal bytes, or nullopt with a one-line reason when the bytes are not a whole
// journal of ours (wrong header or check, a name with a path in it, a size past the end).
std::optional<std::vector<JournalEntry>> read_journal(const std::string& bytes,
                                                      std::string* reason);

// A name the journal can carry: a plain file name of its own folder.
bool is_journal_name(const std::string& name);

// The file as the next start finds it: as a whole journal a kill left has it, else from the disk
// (nullopt for none). For tools and tests that look at the files a killed run left.
std::optional<std::string> read_as_started(const std::filesystem::path& file,
                                           const std::filesystem::path& journal);

}  // namespace rt

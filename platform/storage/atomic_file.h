#pragma once
// Durable whole-file operations (POSIX). Every replacement goes through a temporary file in the
// same folder that is written, fsynced and renamed over the target, and the folder is fsynced
// afterwards, so a crash at any instant leaves either the old file or the new one.
//
// Leftover temporaries from a crash are named ".NAME.tmp-PID-N" next to the target; they are
// harmless and never read back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Replaces `path` with `bytes`: write a temporary file in the same folder, flush + fsync it,
// rename it over the target, fsync the folder. A crash at any instant leaves the old file or the
// new one, never a torn or missing one. On failure returns false, fills *error (if non-null) with
// a one-line reason, removes the temporary, and leaves the old file untouched.
// The folder must exist (see create_directories_durably). A new file gets the default mode
// (0666 minus the umask); a replaced file keeps its permission bits.
// If only the final folder fsync fails the new file is already in place; false is returned all
// the same because durability is not guaranteed.
bool replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                             std::string* error);

// Whole file, or nullopt when it is missing or cannot be read (also when it is not a regular
// file).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Deletes the file (and fsyncs the folder); true when it is gone afterwards (also when it never
// existed, or its folder does not exist). False with a reason when it could not be deleted, or
// when it was deleted but the folder could not be synced.
bool remove_file_durably(const std::filesystem::path& path, std::string* error);

// Extra helpers.

// Creates `dir` and any missing parents, fsyncing each parent after a folder was created in it.
// True when `dir` is a folder afterwards.
bool create_directories_durably(const std::filesystem::path& dir, std::string* error);

enum class RenameResult { ok, target_exists, failed };

// Renames `from` to `to` without ever replacing an existing `to` (renameat2 RENAME_NOREPLACE,
// or link + unlink where that is not supported), then fsyncs the folder(s). When only that
// fsync fails the result is still ok (the rename happened) and *error describes the sync failure.
RenameResult rename_without_replacing(const std::filesystem::path& from,
                                      const std::filesystem::path& to, std::string* error);

// The name used in one-line messages: the path with control characters escaped.
std::string path_for_message(const std::filesystem::path& path);

// Deletes the temporaries that processes which no longer run left in `dir`; returns how many.
int remove_stale_temporaries(const std::filesystem::path& dir);

}  // namespace rt

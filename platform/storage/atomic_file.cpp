/*
 * Builds durable file operations from POSIX calls: change a folder entry, then fsync the folder
 * that holds it. The low-level helpers retry interrupted calls and report through errno or an
 * errno value, which the public functions turn into a one-line reason. The temporary names made by
 * replace_file_atomically are parsed again by remove_stale_temporaries, so the two must agree on
 * the format.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text_escape.h"

namespace rt {

namespace {

// Gives concurrent writers in one process different temporary names; the process id in the name
// separates processes.
std::atomic<unsigned long long> temp_counter{0};

std::string errno_text(int err) {
    return std::strerror(err);
}

// A null `error` means the caller wants no reason.
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Folder holding `path` ("." for a bare file name).
std::filesystem::path folder_of(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    // "save.json" has an empty parent, and an empty path cannot be opened for the folder fsync.
    return dir.empty() ? std::filesystem::path(".") : dir;
}

int open_retry(const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int fsync_retry(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// Writes everything, handling short writes and EINTR. Returns 0 or an errno value.
int write_all(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take only part: if 6 of 10 bytes go out, `data` moves on by 6 and the next
        // round writes the remaining 4.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // should not happen for regular files; avoid spinning
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// fsyncs a folder so a rename / unlink / mkdir in it is durable. Returns 0 or an errno value.
// Filesystems that cannot fsync a folder (EINVAL) count as success.
int fsync_folder(const std::filesystem::path& dir) {
    int fd = open_retry(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    // errno is saved before close, which may overwrite it.
    if (fsync_retry(fd) < 0 && errno != EINVAL) err = errno;
    ::close(fd);
    return err;
}

}  // namespace

std::string path_for_message(const std::filesystem::path& path) {
    return escape_control(path.string());
}

bool replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                             std::string* error) {
    const std::string target = path.string();
    const std::string shown = path_for_message(path);
    const std::string name = path.filename().string();
    // "saves/" has an empty file name and "saves/.." ends in "..": both mean a folder, which a
    // file cannot replace.
    if (name.empty() || name == "." || name == "..") {
        set_error(error, "cannot replace '" + shown + "': not a file name");
        return false;
    }
    const std::filesystem::path dir = folder_of(path);

    // Keep the permission bits of the file being replaced.
    struct stat old_stat {};
    bool had_old = ::stat(target.c_str(), &old_stat) == 0 && S_ISREG(old_stat.st_mode);

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir / ("." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(temp_counter.fetch_add(1)));
        // O_EXCL fails on an existing name, so a temporary that belongs to another writer is never
        // opened or truncated.
        fd = open_retry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;  // a name left over by a crash: try the next one
    }
    if (fd < 0) {
        // Saved before the message is built, as that may change errno. After 100 taken names it
        // still holds EEXIST.
        int err = errno;
        set_error(error, "cannot create a temporary file in '" + path_for_message(dir) + "' for '" +
                             shown + "': " + errno_text(err));
        return false;
    }

    // For failures up to the rename, while the temporary still exists under its own name. The
    // caller passes the error in because close and unlink may change errno.
    auto fail = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        set_error(error, "cannot replace '" + shown + "': " + what + ": " + errno_text(err));
        return false;
    };

    // The mode given to open is cut by the umask, so a 0600 file would come back as 0644 under
    // umask 022. Setting it before the write keeps private contents from sitting in a more widely
    // readable file.
    if (had_old) (void)::fchmod(fd, old_stat.st_mode & 07777);
    if (int err = write_all(fd, bytes)) return fail("write failed", err);
    // Must come before the rename, or a crash could leave the target name on a file whose bytes
    // never reached the disk.
    if (fsync_retry(fd) < 0) return fail("fsync failed", errno);
    int rc = ::close(fd);
    // Keeps `fail` from closing the number again, which another thread may have been given by
    // then.
    fd = -1;
    if (rc < 0 && errno != EINTR) return fail("close failed", errno);
    if (::rename(temp.c_str(), target.c_str()) < 0) return fail("rename failed", errno);

    // The temporary has become the target by now, so `fail` and its unlink no longer apply.
    if (int err = fsync_folder(dir)) {
        set_error(error, "replaced '" + shown + "' but cannot sync folder '" +
                             path_for_message(dir) + "': " + errno_text(err));
        return false;
    }
    return true;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    int fd = open_retry(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the one that is read.
    if (::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // Only a hint: the loop reads until end of file, even if the size changes meanwhile. An empty
    // file gives an empty string, not nullopt.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool remove_file_durably(const std::filesystem::path& path, std::string* error) {
    if (::unlink(path.c_str()) < 0) {
        int err = errno;
        // Missing file, missing folder, or a parent that is not a folder: nothing to delete.
        if (err == ENOENT || err == ENOTDIR) return true;
        set_error(error, "cannot delete '" + path_for_message(path) + "': " + errno_text(err));
        return false;
    }
    const std::filesystem::path dir = folder_of(path);
    if (int err = fsync_folder(dir)) {
        set_error(error, "deleted '" + path_for_message(path) + "' but cannot sync folder '" +
                             path_for_message(dir) + "': " + errno_text(err));
        return false;
    }
    return true;
}

bool create_directories_durably(const std::filesystem::path& dir, std::string* error) {
    // The parent of a bare file name is empty and stands for the working folder, so there is
    // nothing to create.
    if (dir.empty()) return true;
    // Find the missing folders, innermost first.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path p = dir;
    // For "a/b/c" where only "a" exists, this collects "a/b/c" and then "a/b"; the loop below
    // creates them in reverse.
    while (!p.empty()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                set_error(error, "cannot create folder '" + path_for_message(dir) + "': '" +
                                     path_for_message(p) + "' is not a folder");
                return false;
            }
            break;
        }
        if (errno != ENOENT) {
            int err = errno;
            set_error(error, "cannot create folder '" + path_for_message(dir) + "': '" +
                                 path_for_message(p) + "': " + errno_text(err));
            return false;
        }
        missing.push_back(p);
        std::filesystem::path parent = p.parent_path();
        // A root is its own parent, and the walk would not end there.
        if (parent == p) break;
        p = parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const std::filesystem::path& d = *it;
        if (::mkdir(d.c_str(), 0777) < 0) {
            int err = errno;
            struct stat st {};
            // A trailing slash leads here too: "a/b/" is collected along with its parent "a/b", so
            // the second mkdir finds the folder already made.
            if (err == EEXIST && ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;  // created meanwhile by someone else
            set_error(error,
                      "cannot create folder '" + path_for_message(d) + "': " + errno_text(err));
            return false;
        }
        // Synced before the next level is created, so a durable folder has durable parents.
        if (int err = fsync_folder(folder_of(d))) {
            set_error(error, "created folder '" + path_for_message(d) +
                                 "' but cannot sync its parent: " + errno_text(err));
            return false;
        }
    }
    return true;
}

RenameResult rename_without_replacing(const std::filesystem::path& from,
                                      const std::filesystem::path& to, std::string* error) {
    auto failed = [&](int err) {
        set_error(error, "cannot rename '" + path_for_message(from) + "' to '" +
                             path_for_message(to) + "': " + errno_text(err));
        return RenameResult::failed;
    };
    // Stays false when the kernel or filesystem does not support the flag, which leads to the
    // fallbacks below. Other errors are final.
    bool done = false;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        done = true;
    } else if (errno == EEXIST) {
        // An existing target is an expected outcome with its own result, so *error is not filled.
        return RenameResult::target_exists;
    } else if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return failed(errno);
    }
#endif
    if (!done) {
        // No RENAME_NOREPLACE here: a hard link fails atomically when the target exists.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) < 0) return failed(errno);
        } else if (errno == EEXIST) {
            return RenameResult::target_exists;
        } else {
            // No hard links either (e.g. FAT): check, then rename. Racy, but only as a last resort.
            struct stat st {};
            // lstat does not follow links, so even a dangling symbolic link at `to` counts as
            // existing.
            if (::lstat(to.c_str(), &st) == 0) return RenameResult::target_exists;
            if (::rename(from.c_str(), to.c_str()) < 0) return failed(errno);
        }
    }
    const std::filesystem::path from_dir = folder_of(from), to_dir = folder_of(to);
    // The folder with the new name is synced first, so the removal of the old name is not forced
    // to disk ahead of it.
    int err = fsync_folder(to_dir);
    if (err == 0 && from_dir != to_dir) err = fsync_folder(from_dir);
    if (err) {
        set_error(error, "renamed '" + path_for_message(from) + "' to '" + path_for_message(to) +
                             "' but cannot sync the folder: " + errno_text(err));
        // The rename itself happened; report it as done.
    }
    return RenameResult::ok;
}

int remove_stale_temporaries(const std::filesystem::path& dir) {
    // ".NAME.tmp-PID-N": left behind when a process died mid-write; junk once PID is gone.
    int removed = 0;
    // With an error code a missing or unreadable folder ends the loop instead of throwing. Removal
    // uses a separate code, so one failed delete does not stop the scan.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The last tag counts, as NAME may itself contain ".tmp-". From ".save.json.tmp-4321-7"
        // `rest` becomes "4321-7" and the dash is at 4.
        auto tag = name.rfind(".tmp-");
        if (name.empty() || name[0] != '.' || tag == std::string::npos) continue;
        std::string rest = name.substr(tag + 5);
        auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        char* end = nullptr;
        long pid = std::strtol(rest.c_str(), &end, 10);
        // The number must end exactly at the dash, so "12x-3" is skipped. Zero and negative values
        // would make kill address process groups.
        if (end != rest.c_str() + dash || pid <= 0) continue;
        // Signal 0 sends nothing and only tests for the process. Just ESRCH proves it gone; EPERM
        // means it runs under another user. Files of this process are kept because another thread
        // may be writing them.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code rm;
        if (std::filesystem::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace rt

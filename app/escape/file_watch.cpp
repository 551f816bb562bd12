/*
 * Tells which followed files were written or replaced, using Linux inotify. After start has opened
 * the descriptor, follow puts a watch on a file's folder, and changed empties the event queue
 * without blocking, keeping only names that belong to followed files.
 */
#include "app/escape/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

// Gives one key to spellings such as "a/./b.json" and "a/b.json"; it works on the text alone, so
// links are not resolved.
std::filesystem::path normal(const std::filesystem::path& file) {
    return file.lexically_normal();
}

}  // namespace

FileWatch::~FileWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::start(std::string* error) {
    if (fd_ >= 0) return true;
    // Non-blocking, so the read loop in changed ends when the queue is empty instead of hanging.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) *error = std::string("cannot watch files: ") + std::strerror(errno);
    return fd_ >= 0;
}

bool FileWatch::follow(const std::filesystem::path& file, std::string* error) {
    auto path = normal(file);
    if (files_.count(path)) return true;
    // Watching the folder also catches a save that renames a new file over the old one.
    auto folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // The same folder gives the same descriptor back.
    int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (wd < 0) {
        *error = "cannot watch " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    folders_[wd] = folder;
    files_.insert(path);
    return true;
}

bool FileWatch::follows(const std::filesystem::path& file) const {
    return files_.count(normal(file)) > 0;
}

std::vector<std::filesystem::path> FileWatch::changed() {
    std::set<std::filesystem::path> seen;
    std::vector<std::filesystem::path> out;
    if (fd_ < 0) return out;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Steps by the record's own length, name included, before any continue can skip it.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // Events were lost: any followed file may have changed.
            if (e->mask & IN_Q_OVERFLOW)
                for (const auto& f : files_)
                    if (seen.insert(f).second) out.push_back(f);
            auto folder = folders_.find(e->wd);
            if (folder == folders_.end() || e->len == 0) continue;
            auto path = normal(folder->second / e->name);
            // Several events for one file in a call give one entry.
            if (files_.count(path) && seen.insert(path).second) out.push_back(path);
        }
    }
    return out;
}

}  // namespace app

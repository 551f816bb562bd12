#pragma once
// Files followed through inotify: a file counts as changed once it is written and closed, or
// moved into place (as editors save), so a half-written file is never reported. Its folder is
// watched, not the file, so that a file replaced by a rename is still followed.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {

class FileWatch {
public:
    FileWatch() = default;
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // False with *error set to one line when the system gives no watch.
    bool start(std::string* error);
    bool is_started() const { return fd_ >= 0; }
    // Follows the file from now on; false with *error set when its folder cannot be watched.
    bool follow(const std::filesystem::path& file, std::string* error);
    bool follows(const std::filesystem::path& file) const;
    // Followed files changed since the last call, each once; never waits.
    std::vector<std::filesystem::path> changed();

private:
    int fd_ = -1;
    std::map<int, std::filesystem::path> folders_;  // by watch descriptor
    std::set<std::filesystem::path> files_;
};

}  // namespace app

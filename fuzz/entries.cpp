/*
 * Looks up a fuzz target by name and gives the process its own scratch folder, made on the first
 * call, reused by later ones and removed at exit.
 */
#include "fuzz/entries.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

Entry entry(std::string_view name) {
    if (name == "archive") return archive;
    if (name == "prefs") return prefs;
    if (name == "scene") return scene;
    if (name == "script") return script;
    return nullptr;
}

const char* scratch_root() {
    // Never destroyed, so that the clean-up at exit can still read it.
    static const std::string* root = [] {
        std::error_code ec;
        // With the error code, a missing /dev/shm gives false instead of an exception.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side apart.
        auto dir = base / ("escape-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto* kept = new std::string(dir.string());
        // atexit takes a plain function, so the lambda captures nothing and reaches the path
        // through the static root.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*root, ignored);
        });
        return kept;
    }();
    return root->c_str();
}

}  // namespace fuzz

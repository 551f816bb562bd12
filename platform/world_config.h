#pragma once
// What a world is built from. Every pointer here must outlive the world built over it.

#include <cstdio>
#include <filesystem>

namespace rt {

namespace ads {
class AdsSdk;
}

class AudioDevice;
class Browser;
class FilePersistence;
class Network;
class Registry;

struct WorldConfig {
    std::filesystem::path resources_dir;  // data/Resources
    std::filesystem::path save_dir;       // app data directory; empty: no preference store
    double fixed_step = 0.02;
    // Class names and execution orders; null: compiler names and order 0 for every class.
    const Registry* registry = nullptr;
    // The backends the front end's host built (platform/backends); a world needs all three.
    AudioDevice* audio = nullptr;
    Browser* browser = nullptr;
    Network* network = nullptr;
    // Null: no ads.
    ads::AdsSdk* ads = nullptr;
    // Null: files are written by a background thread. Set where the files are a copy in memory
    // and there are no threads (the web): each is written at once, then this persists it.
    FilePersistence* file_persistence = nullptr;
    // Files handed over stay in memory and never reach the disk (FileWriter::InMemory).
    bool files_in_memory = false;
    std::FILE* log_echo = nullptr;
    // Debug lines are echoed too (a front end's --verbose).
    bool log_echo_debug = false;
};

}  // namespace rt

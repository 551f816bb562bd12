#pragma once
// The crash loop's view of the game, run in this process: the states a script can leave on disk,
// and what a start over saved files restores.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace crashloop {

inline constexpr const char* kArchive = "ArchiveFile.Json";
inline constexpr const char* kPrefs = "prefs.json";

// The two files of the app data directory; nullopt for a missing one.
struct Files {
    std::optional<std::string> archive;
    std::optional<std::string> prefs;
    friend auto operator<=>(const Files&, const Files&) = default;
};

// What the next start reads: a commit journal a kill left is finished first, as the game does.
Files read_files(const std::filesystem::path& save_dir);
void write_files(const std::filesystem::path& save_dir, const Files& files);

// One line of the crash loop's script: a tap, or frames without one.
struct Step {
    std::string tap;  // the target, or empty
    int frames = 1;
};

// The files each state of the game would leave, as the game hands them to its file writer.
struct Trajectory {
    std::set<std::string> archives;
    std::set<std::string> prefs;
    // Both files as each commit left them: the pairs a kill may leave.
    std::set<Files> pairs;
};

class Explorer {
public:
    // `steps` are the script's lines, in order; the runs replay them over and over, as the crash
    // loop's long script does.
    Explorer(std::filesystem::path data_dir, std::filesystem::path scratch,
             std::vector<Step> steps);

    // Every file state a run of the script started over `seed` passes through, until a pass
    // starts where an earlier one did: every bytes the game hands to its file writer. Computed
    // once per seed. A pass that ends while a timed sequence
    // still runs does not start from its files alone: that is an error.
    const Trajectory& from(const Files& seed);
    // Every key any explored preference file held.
    const std::set<std::string>& pref_keys() const { return pref_keys_; }

private:
    std::filesystem::path data_dir_;
    std::filesystem::path scratch_;
    std::vector<Step> steps_;
    std::map<Files, Trajectory> done_;
    std::set<std::string> pref_keys_;
};

// What a start over saved files shows, read back through the runtime.
struct Restored {
    std::string error;  // why the start failed, else empty
    // The level root's walk, as the archive lists it: "#id" where the scene file gives one, else
    // the node's path.
    std::vector<std::string> targets;
    std::vector<bool> has_image;
    std::vector<bool> has_button;
    std::vector<std::string> names;
    std::string capture;             // the archive a click right now would write
    std::string prefs;               // the preference store in memory
    std::vector<std::string> props;  // JsonArchiveControl.props, as targets
    std::string bar, park;           // its prpo and dy
};

Restored restore(const std::filesystem::path& data_dir, const std::filesystem::path& save_dir);

}  // namespace crashloop

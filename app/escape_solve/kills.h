#pragma once
// The states a kill can leave while a tap's timed work runs: every commit of the game's file
// writer lands whole, so the files as each commit left them are what a restart after a kill at
// that moment finds. A tap whose work holds its save commits once, at its end; work that does not
// (or holds it past the writer's limit) commits on the way.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/escape_solve/play.h"

namespace pool {
class WireIn;
class WireOut;
}  // namespace pool

namespace rt {
class FileWriter;
}

namespace app {

// The files one commit left, and when: frames after the tap's own frame, as a walkthrough's
// `frames` line after the tap counts them.
struct KillState {
    SavedFiles files;
    int frames = 0;
};

class KillRecorder {
public:
    // Follows what `writer` commits from now on, starting from `now`, the files as they stand.
    void follow(rt::FileWriter& writer, const std::filesystem::path& save_dir,
                const SavedFiles& now);
    // A tap begins in frame `frame`: the states noted before it are dropped.
    void begin_tap(int frame);
    // The frame that runs now, to date the commits made in it.
    void at_frame(int frame) { frame_ = frame; }
    // The states the tap's commits left, each once, leaving out `start` and `final`: earliest
    // first.
    std::vector<KillState> states(const SavedFiles& start, const SavedFiles& final) const;

private:
    void handed(const std::string& key, const std::string* bytes);
    void committed();

    // A file's bytes, shared by every commit that left it as it was; null for no file.
    using Bytes = std::shared_ptr<const std::string>;
    struct Landed {
        Bytes archive;
        Bytes prefs;
        int frames = 0;
    };

    std::string archive_key_;
    std::string prefs_key_;
    Landed landed_;
    std::optional<Bytes> archive_pending_;
    std::optional<Bytes> prefs_pending_;
    int tap_frame_ = 0;
    int frame_ = 0;
    std::vector<Landed> noted_;
};

// A tap's kill states in a copy's answer, and back.
void write_kills(pool::WireOut& out, const std::vector<KillState>& kills);
std::vector<KillState> read_kills(pool::WireIn& in);

// "killed 0.2 s after tap #vent", for a state reached by a kill `frames` frames after the tap.
std::string killed_after(int frames, double dt, const std::string& target);

}  // namespace app

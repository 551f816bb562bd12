#pragma once
// A new game of the searched level: what a new player has on reaching it, the files the game's
// first scene (the title) leaves after its start on an empty app data directory. A walkthrough
// is played from no files at all, so it sets them first.

#include <string>
#include <vector>

#include "app/escape_solve/play.h"

namespace app {

struct NewGame {
    SavedFiles files;
    // The script lines that take escape-run, started on the level with no files, to `files`:
    // a `pref` line a preference, then `restart`. Empty for no files.
    std::vector<std::string> setup;
    // A comment line on where the search starts; empty when it starts on no files for want of
    // a first scene that leaves any.
    std::string note;
};

// SolveError when the first scene does not start.
NewGame new_game(const PlayConfig& level);

}  // namespace app

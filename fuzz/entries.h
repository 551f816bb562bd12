#pragma once
// The fuzz targets' entry points, shared by the libFuzzer executables (fuzz/main.cpp) and by the
// regression test that replays every saved input (tests/fuzz). Each takes any bytes; a broken
// invariant throws Broken, and a crash is a crash.

#include <stdexcept>
#include <string_view>

namespace fuzz {

class Broken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// read_archive on the bytes; a record must survive serialise and read back unchanged.
void archive(std::string_view bytes);
// A PrefStore over a file holding the bytes: an unreadable file is moved aside, a readable one
// is left alone and its good members load; what the store writes reads back the same.
void prefs(std::string_view bytes);
// The bytes as a scene file of a small data folder, built with the game's registry; a scene that
// loads is run for a few frames with every button tapped. What follows a NUL byte, if one does,
// is the folder's game.json (the world takes its fixed step).
void scene(std::string_view bytes);
// Every line through escape-run's tokenizer, checked against the documented word rules, and the
// whole text through its script reader.
void script(std::string_view bytes);

using Entry = void (*)(std::string_view);
// By target name ("archive", "prefs", "scene", "script"); nullptr for another name.
Entry entry(std::string_view name);

// A fresh, empty folder of this process for one input (on a memory file system when there is
// one, so that the fsyncs of the file writer cost little).
const char* scratch_root();

}  // namespace fuzz

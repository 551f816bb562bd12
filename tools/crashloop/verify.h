#pragma once
// The expectations a start over saved files must meet, as an escape-run script.

#include <set>
#include <string>

#include "tools/crashloop/explore.h"

namespace crashloop {

// One `expect` line per node the archive describes (active flag, texture, button), per known
// preference key (its value, or missing), per prop the preferences place, and per file.
// `files` must hold a readable archive, if any.
std::string expect_script(const Files& files, const Restored& restored,
                          const std::set<std::string>& pref_keys);

}  // namespace crashloop

#pragma once
// Child processes of the crash loop: started with their output in a file, killed or waited for.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace crashloop {

// Starts `args` (program first) with standard input from /dev/null and both outputs into `out`.
// Throws when the program cannot be started.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& out);

struct Ended {
    bool killed = false;  // by our SIGKILL
    int status = -1;      // the exit status, when it exited
};

// SIGKILL, then waits for it.
Ended kill_and_reap(pid_t pid);
Ended reap(pid_t pid);

}  // namespace crashloop

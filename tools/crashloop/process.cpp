/*
 * Starts child processes with posix_spawn and turns their wait status into an Ended; each pid from
 * spawn should go once to reap or kill_and_reap, since waiting frees it.
 */
#include "tools/crashloop/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace crashloop {

pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in order, so descriptor 1 is already the file here and both streams share one
    // offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

Ended reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    Ended e;
    // Death by another signal leaves both defaults, killed false and status -1.
    if (WIFSIGNALED(status)) e.killed = WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
    return e;
}

Ended kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    // A child that exited before the signal still yields its own exit status, with killed false.
    return reap(pid);
}

}  // namespace crashloop

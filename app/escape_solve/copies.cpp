#include "app/escape_solve/copies.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/escape_solve/play.h"

namespace app {

namespace {

std::string read_all(int fd) {
    std::string out;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            out.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return out;
        }
    }
}

std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool write_all(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::string in_copy(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw SolveError(reason("cannot make a pipe"));
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw SolveError(reason("cannot copy the process"));
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string answer = "k";
        try {
            answer += work();
        } catch (const std::exception& e) {
            answer = std::string("e") + e.what();
        }
        // No destructors, no exit handlers: they belong to the process this is a copy of.
        ::_exit(write_all(fds[1], answer) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer = read_all(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        throw SolveError("a copy of the game ended with signal " +
                         std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                         ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw SolveError("a copy of the game ended before it answered");
    if (answer[0] == 'e') throw SolveError(answer.substr(1));
    return answer.substr(1);
}

}  // namespace app

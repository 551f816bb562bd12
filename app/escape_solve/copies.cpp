/*
 * Runs a function in a forked child and brings its string back through a pipe. start_copy() forks
 * and returns at once, read_copy() may be called repeatedly as bytes arrive, and finish_copy()
 * collects the rest, reaps the child and returns the result or throws. The first byte of the
 * answer tells the two apart: k before a result, e before an error message. CopyTokens uses a
 * second kind of pipe, one byte for each turn, to limit how many children run at once.
 */
#include "app/escape_solve/copies.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/escape_solve/play.h"

namespace app {

namespace {

std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool write_all(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The pipe may take only part of a long answer in one call; `at` counts the bytes already
        // gone.
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

RunningCopy start_copy(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw SolveError(reason("cannot make a pipe"));
    // Empties the stdio buffers before the fork duplicates them: a child that flushed its streams
    // would print this process's pending text a second time.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw SolveError(reason("cannot copy the process"));
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The tag also makes an empty result a nonempty answer, which finish_copy() can tell from
        // a child that sent nothing.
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
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // The end of the pipe shows only once every write end is closed, so this process had to close
    // its own. The caller owes the result a finish_copy(), which closes the descriptor and reaps
    // the child.
    return {pid, fds[0], {}};
}

bool read_copy(RunningCopy& copy) {
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(copy.fd, chunk, sizeof chunk);
        if (n > 0) {
            copy.answer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The end of the pipe and a hard error both finish the reading; a pipe that is empty but
        // still open gives false.
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

std::string finish_copy(RunningCopy& copy) {
    ::fcntl(copy.fd, F_SETFL, ::fcntl(copy.fd, F_GETFL) & ~O_NONBLOCK);
    // With the pipe blocking again this reads to the end. It must come before waitpid: a child
    // whose answer is larger than the pipe's buffer would hang in write and not exit.
    read_copy(copy);
    ::close(copy.fd);
    copy.fd = -1;
    int status = 0;
    while (::waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status is judged before the answer, since a killed child may have sent part of one.
    const std::string& answer = copy.answer;
    if (WIFSIGNALED(status))
        throw SolveError("a copy of the game ended with signal " +
                         std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                         ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw SolveError("a copy of the game ended before it answered");
    if (answer[0] == 'e') throw SolveError(answer.substr(1));
    return answer.substr(1);
}

std::string in_copy(const std::function<std::string()>& work) {
    RunningCopy copy = start_copy(work);
    return finish_copy(copy);
}

CopyTokens::CopyTokens(int count) {
    int fds[2];
    if (::pipe(fds) != 0) throw SolveError(reason("cannot make a pipe"));
    read_ = fds[0];
    write_ = fds[1];
    ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    // The write end blocks, so count must fit in the pipe's buffer, or this loop would wait for a
    // reader that does not exist yet.
    for (int i = 0; i < count; ++i) give_back();
}

CopyTokens::~CopyTokens() {
    ::close(read_);
    ::close(write_);
}

bool CopyTokens::take() {
    char token;
    for (;;) {
        // Several processes may see the pipe readable and race for one byte; as this end does not
        // block, the losers get false instead of hanging.
        ssize_t n = ::read(read_, &token, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

void CopyTokens::give_back() {
    if (!write_all(write_, std::string(1, 't')))
        throw SolveError(reason("cannot hand back a copy's turn"));
}

}  // namespace app

/*
 * Runs work in forked children and brings each answer back through a pipe as a tag byte, 'k' or
 * 'e', followed by the result or the error's message. start_copy() forks and keeps the read end,
 * read_copy() drains it without blocking, and finish_copy() reads the rest, reaps the child and
 * turns the tag into a return value or a PoolError. in_copies() does this for many copies in a
 * poll loop, bounded by CopyTokens, a pipe whose unread bytes are the free turns. A started copy
 * must go through finish_copy() once, which closes its descriptor and collects its process.
 */
#include "app/pool/copies.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/pool/pipes.h"
#include "app/pool/pool_error.h"

namespace pool {

namespace {

// A copy at work; its answer is taken with finish_copy().
struct RunningCopy {
    pid_t pid = -1;
    // Read end of the copy's pipe; -1 once finish_copy() has closed it.
    int fd = -1;
    std::string answer;
};

RunningCopy start_copy(const std::function<std::string()>& work) {
    int read = -1, write = -1;
    make_pipe(&read, &write);
    // fork() copies buffered output too, and a flush inside the work would then print it a second
    // time.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(read);
        ::close(write);
        throw PoolError(reason("cannot copy the process"));
    }
    if (pid == 0) {
        ::close(read);
        // The first byte tells finish_copy() how to read the rest: a result "ab" travels as "kab",
        // an exception "bad" as "ebad". An empty result still sends "k", so no bytes at all means
        // that the copy ended before it answered.
        std::string answer = "k";
        try {
            answer += work();
        } catch (const std::exception& e) {
            answer = std::string("e") + e.what();
        }
        ::_exit(write_all(write, answer) ? 0 : 1);
    }
    ::close(write);
    ::fcntl(read, F_SETFL, ::fcntl(read, F_GETFL) | O_NONBLOCK);
    // The parent's write end is closed by now; left open, it would keep read() from ever reporting
    // end of file.
    return {pid, read, {}};
}

// Reads what the copy has sent so far without waiting; true once it has sent everything.
bool read_copy(RunningCopy& copy) {
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(copy.fd, chunk, sizeof chunk);
        if (n > 0) {
            copy.answer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A read error counts as the end too, and waitpid() then tells how the copy fared; only a
        // pipe that is empty for now gives false.
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

// Waits for the copy to end and returns its answer.
std::string finish_copy(RunningCopy& copy) {
    ::fcntl(copy.fd, F_SETFL, ::fcntl(copy.fd, F_GETFL) & ~O_NONBLOCK);
    // Blocks until end of file now that O_NONBLOCK is cleared. It must come before waitpid(): a
    // copy whose answer is larger than the pipe holds can't exit until the answer is drained.
    read_copy(copy);
    ::close(copy.fd);
    copy.fd = -1;
    int status = 0;
    while (::waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string& answer = copy.answer;
    if (WIFSIGNALED(status))
        throw PoolError("a copy of the process ended with signal " +
                        std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                        ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw PoolError("a copy of the process ended before it answered");
    if (answer[0] == 'e') throw PoolError(answer.substr(1));
    return answer.substr(1);
}

}  // namespace

std::string in_copy(const std::function<std::string()>& work) {
    RunningCopy copy = start_copy(work);
    return finish_copy(copy);
}

std::vector<std::string> in_copies(std::size_t count,
                                   const std::function<std::string(std::size_t)>& work,
                                   CopyTokens* tokens, OwnTurn own) {
    std::vector<std::string> answers(count);
    in_copies(
        count, work, tokens,
        [&](std::size_t i, std::string bytes) { answers[i] = std::move(bytes); }, own);
    return answers;
}

void in_copies(std::size_t count, const std::function<std::string(std::size_t)>& work,
               CopyTokens* tokens, const std::function<void(std::size_t, std::string)>& answered,
               OwnTurn own) {
    struct Running {
        std::size_t index;
        RunningCopy copy;
        // Runs on a token of its own, not on the caller's turn.
        bool token;
    };
    std::vector<Running> running;
    // A copy may start on the caller's turn, else on a token taken now.
    auto turn = [&](bool* token) {
        *token = false;
        // The lent turn is free while each running copy holds a token. With two tokens to be had,
        // up to three copies run: one on the turn and two on tokens.
        bool lent = own == OwnTurn::lent && std::none_of(running.begin(), running.end(),
                                                         [](const Running& r) { return !r.token; });
        if (lent) return true;
        if (tokens) return *token = tokens->take();
        return running.empty();
    };
    std::size_t next = 0;
    auto stop_all = [&] {
        // The kill comes first, as finish_copy() would otherwise wait for the work to end. The
        // PoolError of a killed copy is dropped so that the error that led here reaches the
        // caller.
        for (Running& r : running) {
            ::kill(r.copy.pid, SIGKILL);
            try {
                finish_copy(r.copy);
            } catch (const PoolError&) {
            }
            if (r.token) tokens->give_back();
        }
        running.clear();
    };
    try {
        while (next < count || !running.empty()) {
            bool token = false;
            while (next < count && turn(&token)) {
                std::size_t i = next++;
                try {
                    running.push_back({i, start_copy([&work, i] { return work(i); }), token});
                } catch (...) {
                    // The copy is not in `running`, so stop_all() would not hand this token back.
                    if (token) tokens->give_back();
                    throw;
                }
            }
            std::vector<pollfd> fds;
            for (const Running& r : running) fds.push_back({r.copy.fd, POLLIN, 0});
            // Watched only while work is left to start; after that, a free token would make poll()
            // return at once, again and again.
            if (tokens && next < count) fds.push_back({tokens->fd(), POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                throw PoolError(reason("cannot wait for the copies"));
            // Going backwards keeps fds[k] paired with running[k]: erasing at k shifts only later
            // entries, which were already visited.
            for (std::size_t k = running.size(); k-- > 0;) {
                if (fds[k].revents == 0 || !read_copy(running[k].copy)) continue;
                // finish_copy() and answered() may throw; with the copy already out of `running`,
                // stop_all() doesn't close and reap it a second time.
                Running done = std::move(running[k]);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
                if (done.token) tokens->give_back();
                answered(done.index, finish_copy(done.copy));
            }
        }
    } catch (...) {
        stop_all();
        throw;
    }
}

CopyTokens::CopyTokens(int count) {
    make_pipe(&read_, &write_);
    ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    for (int i = 0; i < count; ++i) give_back();
}

CopyTokens::~CopyTokens() {
    ::close(read_);
    ::close(write_);
}

// Reading one byte gives a token to just one of the processes that share the pipe. Another may get
// there first after poll() showed a byte; O_NONBLOCK then makes this return false instead of
// waiting.
bool CopyTokens::take() {
    char token;
    for (;;) {
        ssize_t n = ::read(read_, &token, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

void CopyTokens::give_back() {
    if (!write_all(write_, "t")) throw PoolError(reason("cannot hand back a copy's turn"));
}

}  // namespace pool

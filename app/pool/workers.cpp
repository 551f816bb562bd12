/*
 * Keeps a fixed set of forked processes that answer requests, each over two pipes. A child stays
 * in serve(), where it reads a request, runs the work and writes any ticks, then one answer or
 * error. In the parent, send() picks a worker that isn't busy, and wait() polls the busy ones and
 * gathers bytes until take_message() can cut out whole messages. A worker has at most one request
 * open: send() sets `busy`, and taking the answer or error clears it.
 */
#include "app/pool/workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/pool/pipes.h"
#include "app/pool/pool_error.h"
#include "app/pool/wire.h"

namespace pool {

namespace {

// A message on a pipe: a tag ('q' request, 't' tick, 'r' answer, 'e' error), its length, its bytes.
constexpr std::size_t kHeader = 1 + sizeof(std::int64_t);

// WireOut::text() supplies the length and the bytes, the layout take_message() expects after the
// tag. A request "hi" becomes 'q', eight bytes holding 2, then "hi": 11 bytes.
std::string frame(char tag, const std::string& payload) {
    WireOut out;
    out.text(payload);
    return tag + out.take();
}

struct Message {
    char tag = 0;
    std::string payload;
};

// The first whole message at the front of `bytes`, taken off it.
std::optional<Message> take_message(std::string& bytes) {
    if (bytes.size() < kHeader) return std::nullopt;
    std::int64_t length;
    std::memcpy(&length, bytes.data() + 1, sizeof length);
    // With 12 bytes here and a length of 5, only 3 follow the nine-byte header, so nothing is
    // taken and the bytes stay for a later read to complete. Subtracting the header avoids a sum
    // that a huge length could overflow.
    if (length < 0 || bytes.size() - kHeader < static_cast<std::size_t>(length))
        return std::nullopt;
    Message m{bytes[0], bytes.substr(kHeader, static_cast<std::size_t>(length))};
    bytes.erase(0, kHeader + static_cast<std::size_t>(length));
    return m;
}

// Blocks until a whole message came; nullopt when the pipe closed first.
std::optional<Message> read_message(int fd, std::string& buffer) {
    for (;;) {
        if (auto m = take_message(buffer)) return m;
        char chunk[65536];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

// Must not return, or the child would go on running the parent's code. `buffer` outlives each
// request because one read may bring bytes beyond the message taken.
[[noreturn]] void serve(int index, int in, int out, const Workers::Work& work) {
    std::string buffer;
    for (;;) {
        std::optional<Message> request = read_message(in, buffer);
        // A closed request pipe is the sign to stop; _exit() skips the destructors and exit
        // handlers that belong to the parent.
        if (!request) ::_exit(0);
        char tag = 'r';
        std::string answer;
        try {
            // With its caller gone the work stops at its next tick, and copies it made with it.
            answer = work(index, request->payload, [&](const std::string& bytes) {
                if (!write_all(out, frame('t', bytes)))
                    throw PoolError("the caller of a worker is gone");
            });
        } catch (const std::exception& e) {
            // A throw fails only this request; the worker then goes on to the next.
            tag = 'e';
            answer = e.what();
        }
        if (!write_all(out, frame(tag, answer))) ::_exit(1);
    }
}

}  // namespace

Workers::Workers(int count, Work work) {
    // A worker gone shows as a closed pipe, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < count; ++i) {
        int to[2], from[2];
        make_pipe(&to[0], &to[1]);
        try {
            make_pipe(&from[0], &from[1]);
        } catch (const PoolError&) {
            ::close(to[0]);
            ::close(to[1]);
            throw;
        }
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child inherits the parent's ends of the earlier workers' pipes. If it kept a
            // `to` open, closing that in the parent would bring no end of file, and the earlier
            // worker would stay in serve().
            for (const Worker& w : workers_) {
                ::close(w.to);
                ::close(w.from);
            }
            ::close(to[1]);
            ::close(from[0]);
            serve(i, to[0], from[1], work);
        }
        ::close(to[0]);
        ::close(from[1]);
        if (pid < 0) {
            ::close(to[1]);
            ::close(from[0]);
            throw PoolError(reason("cannot start a worker"));
        }
        workers_.push_back({pid, to[1], from[0], {}, false, 0});
    }
}

Workers::~Workers() {
    for (Worker& w : workers_) {
        ::close(w.to);
        // One still busy is stopped: its answer is not wanted any more.
        if (w.busy) ::kill(w.pid, SIGKILL);
        ::close(w.from);
        int status = 0;
        // An idle worker leaves serve() by itself once `to` is closed; waitpid() collects it just
        // as it does a killed one.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool Workers::has_idle() const {
    return busy() < workers_.size();
}

std::size_t Workers::busy() const {
    std::size_t n = 0;
    for (const Worker& w : workers_) n += w.busy ? 1 : 0;
    return n;
}

void Workers::send(std::uint64_t tag, const std::string& request) {
    for (Worker& w : workers_) {
        if (w.busy) continue;
        if (!write_all(w.to, frame('q', request))) throw PoolError("a worker ended early");
        w.busy = true;
        // The tag isn't sent: it stays here, and wait() joins it to the answer.
        w.tag = tag;
        return;
    }
    throw PoolError("no worker is free");
}

std::optional<Workers::Answer> Workers::wait(
    const std::function<void(std::uint64_t, const std::string&)>& tick) {
    for (;;) {
        // A whole answer may have come with the bytes of an earlier read.
        for (Worker& w : workers_) {
            while (w.busy) {
                std::optional<Message> m = take_message(w.received);
                if (!m) break;
                if (m->tag == 'e') {
                    // Cleared before the throw, so that this worker can take another request once
                    // the caller has handled the error.
                    w.busy = false;
                    throw PoolError(m->payload);
                }
                if (m->tag == 't') {
                    if (tick) tick(w.tag, m->payload);
                    continue;
                }
                w.busy = false;
                return Answer{w.tag, std::move(m->payload)};
            }
        }
        std::vector<pollfd> fds;
        // Entry i is the worker behind fds[i]. The pointers hold because workers_ grows only in
        // the constructor.
        std::vector<Worker*> busy;
        for (Worker& w : workers_)
            if (w.busy) {
                fds.push_back({w.from, POLLIN, 0});
                busy.push_back(&w);
            }
        // With no worker busy no answer can come, so this returns at once instead of after the
        // timeout.
        if (fds.empty()) return std::nullopt;
        // The 1000 ms start anew on each round, so bytes that arrive, such as a tick, extend the
        // wait.
        int ready = ::poll(fds.data(), fds.size(), 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) throw PoolError(reason("cannot wait for the workers"));
        if (ready == 0) return std::nullopt;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            char chunk[65536];
            // poll() reported this pipe, so one read doesn't block. It may bring part of a message
            // or several; the next round takes out what is whole.
            ssize_t n = ::read(busy[i]->from, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw PoolError("a worker ended early");
            busy[i]->received.append(chunk, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace pool

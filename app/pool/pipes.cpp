/*
 * Wraps pipe(2) and write(2) for the pool and puts errno into words for its errors.
 */
#include "app/pool/pipes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/pool/pool_error.h"

namespace pool {

bool write_all(int fd, std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // One call may take only a part: if 5 of 8 bytes went, `at` is 5 and the next call sends
        // the last 3.
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void make_pipe(int* read, int* write) {
    int fds[2];
    if (::pipe(fds) != 0) throw PoolError(reason("cannot make a pipe"));
    *read = fds[0];
    *write = fds[1];
}

}  // namespace pool

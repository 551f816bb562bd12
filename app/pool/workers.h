#pragma once
// Work done side by side in worker processes: each is made at the start (fork), while the process
// is small, and takes one request after another over a pipe, handing back an answer for each,
// with ticks on the way for a progress line.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pool {

class Workers {
public:
    // Runs in the worker: the answer to `request`; `tick` hands bytes to the caller of wait(),
    // and throws PoolError once the caller is gone.
    using Work = std::function<std::string(int worker, const std::string& request,
                                           const std::function<void(const std::string&)>& tick)>;

    // PoolError when a worker cannot be made. SIGPIPE is ignored from then on: a worker gone
    // shows as a closed pipe.
    Workers(int count, Work work);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    bool has_idle() const;
    std::size_t busy() const;
    // Hands `request` to an idle worker; `tag` comes back with its answer. PoolError when none
    // is idle or the worker is gone.
    void send(std::uint64_t tag, const std::string& request);

    struct Answer {
        std::uint64_t tag;
        std::string bytes;
    };
    // The next answer, or nullopt after about a second without one. `tick(tag, bytes)` for each
    // tick meanwhile. PoolError with the work's message when it threw, or when a worker ended.
    std::optional<Answer> wait(const std::function<void(std::uint64_t, const std::string&)>& tick);

private:
    struct Worker {
        pid_t pid = -1;
        int to = -1;
        int from = -1;
        std::string received;
        bool busy = false;
        std::uint64_t tag = 0;
    };

    std::vector<Worker> workers_;
};

}  // namespace pool

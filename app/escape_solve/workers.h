#pragma once
// Saved states searched side by side: each worker is a process made at the start (fork), while the
// search is small, that takes one request after another over a pipe and hands back an answer for
// each, with ticks on the way for the progress line.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app {

class Workers {
public:
    // Runs in the worker: the answer to `request`; `tick` hands bytes to the caller of run().
    using Work = std::function<std::string(int worker, const std::string& request,
                                           const std::function<void(const std::string&)>& tick)>;

    Workers(int count, Work work);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Every request answered, at most one per worker at a time; the answers in the order of the
    // requests. `tick(i, bytes)` for a tick of request i; `idle()` about once a second without
    // one. SolveError when a request's work threw or a worker ended.
    std::vector<std::string> run(const std::vector<std::string>& requests,
                                 const std::function<void(std::size_t, const std::string&)>& tick,
                                 const std::function<void()>& idle);

private:
    struct Worker {
        pid_t pid = -1;
        int to = -1;
        int from = -1;
        std::string received;
        long long request = -1;
    };

    std::vector<Worker> workers_;
};

}  // namespace app

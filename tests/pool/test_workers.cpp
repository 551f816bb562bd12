#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "app/pool/copies.h"
#include "app/pool/pool_error.h"
#include "app/pool/workers.h"
#include "error_text.h"

namespace {

using pool::Workers;
using pool_test::error_text;
using pool_test::holds;

// The square of the request's number; a tick names the worker that took it.
std::string square(int worker, const std::string& request,
                   const std::function<void(const std::string&)>& tick) {
    int n = std::stoi(request);
    tick(std::to_string(worker));
    ::usleep(static_cast<useconds_t>((n % 3) * 2000));
    return std::to_string(n * n);
}

TEST(Workers, AnswersDoNotDependOnHowManyWork) {
    constexpr std::uint64_t kRequests = 12;
    std::map<std::uint64_t, std::string> expected;
    for (std::uint64_t n = 0; n < kRequests; ++n) expected[n] = std::to_string(n * n);
    for (int jobs : {1, 2, 5}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        Workers workers(jobs, square);
        std::map<std::uint64_t, std::string> answers;
        std::map<std::uint64_t, int> ticks;
        std::uint64_t next = 0;
        while (answers.size() < kRequests) {
            while (next < kRequests && workers.has_idle()) {
                workers.send(next, std::to_string(next));
                ++next;
            }
            EXPECT_LE(workers.busy(), static_cast<std::size_t>(jobs));
            auto answer = workers.wait([&](std::uint64_t tag, const std::string& worker) {
                ++ticks[tag];
                EXPECT_LT(std::stoi(worker), jobs);
            });
            if (answer) answers[answer->tag] = answer->bytes;
        }
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(ticks.size(), kRequests);
        EXPECT_EQ(workers.busy(), 0u);
    }
}

TEST(Workers, TellWhenTheWorkThrowsOrAWorkerEnds) {
    struct Case {
        const char* request;
        const char* error;
        int ticks;
    };
    const Case cases[] = {
        {"throw", "the safe is stuck", 1},
        {"kill", "a worker ended early", 1},
        {"exit", "a worker ended early", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        Workers workers(1, [](int, const std::string& request, const auto& tick) -> std::string {
            tick("before");
            if (request == "throw") throw std::runtime_error("the safe is stuck");
            if (request == "kill") ::raise(SIGKILL);
            ::_exit(0);
        });
        int ticks = 0;
        workers.send(7, c.request);
        std::string error = error_text([&] {
            while (!workers.wait([&](std::uint64_t tag, const std::string&) {
                EXPECT_EQ(tag, 7u);
                ++ticks;
            })) {
            }
        });
        EXPECT_TRUE(holds(error, c.error)) << error;
        EXPECT_EQ(ticks, c.ticks);
    }
}

// A worker that would work for ever is stopped when the workers go.
TEST(Workers, RefuseWorkWhenAllAreBusyAndStopThemWhenGone) {
    Workers workers(1, [](int, const std::string&, const auto&) -> std::string {
        ::pause();
        return "";
    });
    EXPECT_TRUE(workers.has_idle());
    workers.send(1, "a");
    EXPECT_FALSE(workers.has_idle());
    EXPECT_EQ(error_text([&] { workers.send(2, "b"); }), "no worker is free");
}

// A caller that ends while its worker is busy (killed at a cap, say) leaves no work behind: the
// worker's next tick throws, and the work stops there.
TEST(Workers, StopWhenTheirCallerIsGone) {
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    // The caller, a copy, ends without a word as the worker starts.
    std::string error = error_text([&] {
        pool::in_copy([&] {
            Workers workers(1, [&](int, const std::string&, const auto& tick) -> std::string {
                try {
                    // Bounded, so that a worker that went on would still end.
                    for (int i = 0; i < 20000; ++i) {
                        tick("on");
                        ::usleep(1000);
                    }
                    return "went on";
                } catch (const pool::PoolError&) {
                    if (::write(told[1], "x", 1) != 1) ::_exit(3);
                    throw;
                }
            });
            workers.send(0, "go");
            ::_exit(0);
            return std::string();
        });
    });
    EXPECT_TRUE(holds(error, "ended before it answered")) << error;
    ::close(told[1]);
    // A worker that went on would keep the pipe open: ten seconds is far past its next tick.
    pollfd stopped{told[0], POLLIN, 0};
    ASSERT_EQ(::poll(&stopped, 1, 10000), 1);
    char byte = 0;
    EXPECT_EQ(::read(told[0], &byte, 1), 1);
    ::close(told[0]);
}

}  // namespace

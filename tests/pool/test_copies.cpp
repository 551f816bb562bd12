#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/pool/copies.h"
#include "app/pool/pool_error.h"
#include "error_text.h"

namespace {

using pool::CopyTokens;
using pool_test::error_text;
using pool_test::holds;

int tokens_left(CopyTokens& tokens) {
    int n = 0;
    while (tokens.take()) ++n;
    for (int i = 0; i < n; ++i) tokens.give_back();
    return n;
}

// Each copy starts from the counter as this process holds it; what it adds stays in the copy.
// The first copies take longest, so that answers come back out of order when side by side.
TEST(Copies, AnswerInOrderFromTheStateTheyWereMadeWith) {
    for (int jobs : {0, 1, 3}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        std::optional<CopyTokens> tokens;
        if (jobs > 0) tokens.emplace(jobs);
        int counter = 10;
        std::vector<std::string> answers = pool::in_copies(
            5,
            [&](std::size_t i) {
                ::usleep(static_cast<useconds_t>((5 - i) * 3000));
                counter += static_cast<int>(i);
                return std::to_string(counter);
            },
            tokens ? &*tokens : nullptr);
        EXPECT_EQ(answers, (std::vector<std::string>{"10", "11", "12", "13", "14"}));
        EXPECT_EQ(counter, 10);
        if (tokens) {
            EXPECT_EQ(tokens_left(*tokens), jobs);
        }
    }
    int counter = 1;
    EXPECT_EQ(pool::in_copy([&] { return std::to_string(++counter); }), "2");
    EXPECT_EQ(pool::in_copy([&] { return std::to_string(++counter); }), "2");
    EXPECT_EQ(pool::in_copy([] { return std::string("\0\1", 2); }), std::string("\0\1", 2));
}

TEST(Copies, TellHowACopyEndedWithoutAnAnswer) {
    struct Case {
        const char* name;
        std::function<std::string()> work;
        const char* error;
    };
    const Case cases[] = {
        {"throws", []() -> std::string { throw std::runtime_error("the lock jammed"); },
         "the lock jammed"},
        {"killed",
         []() -> std::string {
             ::raise(SIGKILL);
             return "late";
         },
         "a copy of the process ended with signal 9"},
        {"exits", []() -> std::string { ::_exit(0); },
         "a copy of the process ended before it answered"},
        {"fails", []() -> std::string { ::_exit(4); },
         "a copy of the process ended before it answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = error_text([&] { pool::in_copy(c.work); });
        EXPECT_TRUE(holds(error, c.error)) << error;
    }
}

// Handed on as they end: the last copy, the quickest, comes first when they run side by side.
// A caller that gives up on an answer has the copies still running stopped.
TEST(Copies, HandAnswersOnAsTheyEnd) {
    CopyTokens tokens(3);
    std::vector<std::pair<std::size_t, std::string>> got;
    pool::in_copies(
        3,
        [](std::size_t i) {
            ::usleep(static_cast<useconds_t>((3 - i) * 20000));
            return "world " + std::to_string(i);
        },
        &tokens, [&](std::size_t i, std::string bytes) { got.emplace_back(i, std::move(bytes)); });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.front(), (std::pair<std::size_t, std::string>{2, "world 2"}));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got[0].second, "world 0");
    EXPECT_EQ(got[1].second, "world 1");
    EXPECT_EQ(tokens_left(tokens), 3);

    std::string error = error_text([&] {
        pool::in_copies(
            3,
            [](std::size_t i) {
                if (i != 0) ::pause();
                return std::string("first");
            },
            &tokens, [](std::size_t, std::string) { throw pool::PoolError("not wanted"); });
    });
    EXPECT_EQ(error, "not wanted");
    EXPECT_EQ(tokens_left(tokens), 3);
}

// A copy whose caller lends its own turn goes on with every token taken, one copy at a time, and
// runs more side by side as tokens are free; it gives back only the tokens it took.
TEST(Copies, RunOnTheCallersTurnWhenNoTokenIsLeft) {
    for (int free : {0, 2}) {
        SCOPED_TRACE(std::to_string(free) + " tokens free");
        CopyTokens tokens(2);
        for (int i = free; i < 2; ++i) ASSERT_TRUE(tokens.take());
        std::vector<std::string> answers = pool::in_copies(
            4, [](std::size_t i) { return std::to_string(i * i); }, &tokens, pool::OwnTurn::lent);
        EXPECT_EQ(answers, (std::vector<std::string>{"0", "1", "4", "9"}));
        EXPECT_EQ(tokens_left(tokens), free);
    }
}

// One copy dies while the others would wait for ever: they are stopped and their turns given back.
TEST(Copies, StopTheOthersWhenOneDies) {
    CopyTokens tokens(4);
    std::string error = error_text([&] {
        pool::in_copies(
            4,
            [](std::size_t i) {
                if (i == 2) ::raise(SIGKILL);
                ::pause();
                return std::string();
            },
            &tokens);
    });
    EXPECT_TRUE(holds(error, "signal 9")) << error;
    EXPECT_EQ(tokens_left(tokens), 4);
}

TEST(Copies, TokensAreTakenUntilNoneIsLeft) {
    CopyTokens tokens(2);
    EXPECT_TRUE(tokens.take());
    EXPECT_TRUE(tokens.take());
    EXPECT_FALSE(tokens.take());
    tokens.give_back();
    EXPECT_TRUE(tokens.take());
    EXPECT_FALSE(tokens.take());
}

}  // namespace

// The log: repeats of a source's line are counted instead of written, on the echo too, and the
// lines kept in memory stay within a bound.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/node.h"

namespace rt::test {
namespace {

// Writes short series of lines to a log and compares the texts it keeps, through this helper, with
// the exact expected list. A line that repeats its source's last one only raises a count, and the
// count appears as a line of its own once the run ends, by another line, end_run() or end_runs().
// Other tests read back the echo from a temporary file and overfill the log to see which lines are
// dropped.
std::vector<std::string> texts(const Log& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines()) out.push_back(l.text);
    return out;
}

using Lines = std::vector<std::string>;

TEST(LogRepeats, ARunOfTheSameLineIsWrittenOnceAndCountedWhenItEnds) {
    // The nodes serve all the cases while each case gets a new Log, so an open run has to be kept
    // in the log and not in the node.
    Node a("A"), b("B");
    struct Case {
        const char* what;
        void (*write)(Log&, Node& a, Node& b);
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"the same line again, then the run ended",
         [](Log& log, Node& a, Node&) {
             // The first of the five lines is written at once and the other four are only counted,
             // so ending the run adds "repeated 4 more times".
             for (int i = 0; i < 5; ++i) log.info_from(a, "", "OK");
             log.end_run(a, "");
         },
         {"OK", "OK (repeated 4 more times)"}},
        {"a single line ends without a count",
         [](Log& log, Node& a, Node&) {
             log.info_from(a, "", "OK");
             log.end_run(a, "");
         },
         {"OK"}},
        {"another line ends the run",
         [](Log& log, Node& a, Node&) {
             // The count of the old run is written before the line that ends it. The last "true"
             // starts a new run and is therefore written in full.
             for (int i = 0; i < 3; ++i) log.info_from(a, "", "true");
             log.info_from(a, "", "false");
             log.info_from(a, "", "true");
         },
         {"true", "true (repeated 2 more times)", "false", "true"}},
        {"after an ended run the line is written again",
         [](Log& log, Node& a, Node&) {
             log.info_from(a, "", "OK");
             log.info_from(a, "", "OK");
             log.end_run(a, "");
             log.info_from(a, "", "OK");
         },
         {"OK", "OK (repeated 1 more time)", "OK"}},
        {"two sources keep runs of their own",
         [](Log& log, Node& a, Node& b) {
             log.info_from(a, "", "OK");
             log.info_from(b, "", "OK");
             // Counted in a's run, which b's line did not end. Nothing closes that run here, so
             // the list has no count line.
             log.info_from(a, "", "OK");
         },
         {"OK", "OK"}},
        {"two calls of one source keep runs of their own",
         [](Log& log, Node& a, Node&) {
             // A run belongs to the source together with the name of the call, so the same text
             // from another call neither adds to this run nor ends it.
             log.error_from(a, "on_frame", "broken");
             log.error_from(a, "on_fixed_step", "broken");
             log.error_from(a, "on_frame", "broken");
         },
         {"broken", "broken"}},
        {"lines without a source are all written",
         [](Log& log, Node&, Node&) {
             log.info("OK");
             log.info("OK");
         },
         {"OK", "OK"}},
        {"every run ends at once",
         [](Log& log, Node& a, Node& b) {
             log.info_from(a, "", "x");
             log.info_from(a, "", "x");
             log.error_from(b, "on_frame", "y");
             log.error_from(b, "on_frame", "y");
             log.end_runs();
             log.info_from(a, "", "x");
         },
         {"x", "y", "x (repeated 1 more time)", "y (repeated 1 more time)", "x"}},
        {"every run ends in the order the runs began",
         [](Log& log, Node& a, Node& b) {
             log.info_from(b, "", "y");
             log.info_from(b, "", "y");
             log.info_from(a, "", "x");
             log.info_from(a, "", "x");
             log.end_runs();
         },
         {"y", "x", "y (repeated 1 more time)", "x (repeated 1 more time)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        c.write(log, a, b);
        EXPECT_EQ(texts(log), c.lines);
    }
}

TEST(LogRepeats, ErrorsAreCountedOnceAndTheRunsLastLineKeepsItsLevel) {
    Node a("A");
    Log log;
    // The return value tells whether the line was really written: true for the first, false for
    // the two that are only counted. The error count below follows the same rule and stays at 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log.error_from(a, "on_frame", "broken"), i == 0);
    log.end_run(a, "on_frame");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, LogLevel::error);
    EXPECT_EQ(lines[1].repeats, 2);
    EXPECT_EQ(log.error_count(), 1);
}

TEST(LogRepeats, AGoneSourcesRunEndsWithItsCount) {
    Log log;
    {
        Node gone("Gone");
        log.info_from(gone, "", "OK");
        log.info_from(gone, "", "OK");
    }
    // A new source may take the gone one's address; its first line is written all the same.
    Node next("Next");
    // Must not be counted into the gone node's run even if both had the same address. That run is
    // still open here, and its count comes out after this line, when all runs are ended.
    log.info_from(next, "", "OK");
    log.end_runs();
    EXPECT_EQ(texts(log), (Lines{"OK", "OK", "OK (repeated 1 more time)"}));
}

TEST(LogRepeats, WhatIsCountedIsNotEchoedEither) {
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    Node a("A");
    {
        Log log;
        log.set_echo(echo);
        // Only the first of the four reaches the echo. The run stays open across the plain line,
        // which has no source, so its count comes last.
        for (int i = 0; i < 4; ++i) log.error_from(a, "on_frame", "broken");
        log.info("plain");
        log.end_runs();
    }
    // Besides going back to the start, the rewind is what allows reading from a stream that was
    // just written to.
    std::rewind(echo);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, echo)) out += buffer;
    std::fclose(echo);
    EXPECT_EQ(out, "error: broken\nplain\nerror: broken (repeated 3 more times)\n");
}

TEST(LogEcho, DebugLinesAreKeptAndEchoedOnlyWhenAsked) {
    for (bool verbose : {false, true}) {
        std::FILE* echo = std::tmpfile();
        ASSERT_NE(echo, nullptr);
        Node a("A");
        Log log;
        log.set_echo(echo);
        log.set_echo_debug(verbose);
        log.debug("2ss");
        log.info("plain");
        log.debug_from(a, "", "212");
        log.debug_from(a, "", "212");
        log.end_runs();
        // What is kept in memory is the same with either setting; the setting only decides whether
        // debug lines, their counts included, reach the echo.
        EXPECT_EQ(texts(log), (Lines{"2ss", "plain", "212", "212 (repeated 1 more time)"}));
        EXPECT_EQ(log.error_count(), 0);
        std::rewind(echo);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, echo)) out += buffer;
        std::fclose(echo);
        EXPECT_EQ(out, verbose ? "2ss\nplain\n212\n212 (repeated 1 more time)\n" : "plain\n");
    }
}

TEST(LogBound, TheOldestLinesAreDroppedAndCounted) {
    Log log;
    EXPECT_EQ(Log::kDefaultCapacity, 10000u);
    log.set_capacity(3);
    for (int i = 0; i < 5; ++i) log.error("e" + std::to_string(i));
    EXPECT_EQ(texts(log), (Lines{"e2", "e3", "e4"}));
    EXPECT_EQ(log.dropped(), 2u);
    EXPECT_TRUE(log.contains("e4"));
    EXPECT_FALSE(log.contains("e0"));
    // Five although only three lines are kept: dropping a line does not take its error out of the
    // count. clear() resets both numbers.
    EXPECT_EQ(log.error_count(), 5);
    log.clear();
    EXPECT_EQ(log.dropped(), 0u);
    EXPECT_EQ(log.error_count(), 0);
}

TEST(LogBound, TheDefaultBoundHoldsTenThousandLines) {
    Log log;
    // The numbers 0 to 10004 make 10005 lines, five more than the bound, so 0 to 4 go and "5" is
    // the oldest one left.
    for (int i = 0; i < 10005; ++i) log.info(std::to_string(i));
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.front().text, "5");
    EXPECT_EQ(lines.back().text, "10004");
    EXPECT_EQ(log.dropped(), 5u);
}

}  // namespace
}  // namespace rt::test

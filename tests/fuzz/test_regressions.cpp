// Replays the fuzz corpus through the same entry points the fuzzers use: the seeds in
// tests/fuzz_corpus/TARGET (and those CMake writes into the build, fuzz_seeds/TARGET) and every
// input a fuzzer once broke, kept in tests/fuzz_corpus/regressions/TARGET. The hostile seeds
// (hostile/TARGET) are not replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/entries.h"

namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list, so a target without regressions is fine. The order of a
// directory walk is unspecified; sorting makes runs repeatable.
std::vector<fs::path> inputs(const fs::path& dir) {
    std::vector<fs::path> out;
    if (fs::is_directory(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EveryKeptInputHoldsItsTargetsInvariants) {
    const fs::path root = ESCAPE_FUZZ_CORPUS;
    fuzz::Entry run = fuzz::entry(GetParam());
    ASSERT_NE(run, nullptr);
    std::vector<fs::path> all = inputs(root / GetParam());
    for (auto& p : inputs(root / "regressions" / GetParam())) all.push_back(p);
    for (auto& p : inputs(fs::path(ESCAPE_FUZZ_SEEDS) / GetParam())) all.push_back(p);
    ASSERT_FALSE(all.empty()) << "no seeds for " << GetParam();
    for (const fs::path& p : all) {
        SCOPED_TRACE(p.string());
        std::ifstream in(p, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        try {
            run(bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The same string selects the fuzz entry, names the corpus folder and ends the test's name, so it
// must consist of characters gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values("archive", "prefs", "scene", "script"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

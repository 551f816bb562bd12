// One libFuzzer executable per target; ESCAPE_FUZZ_TARGET names the entry point.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Entry run = fuzz::entry(ESCAPE_FUZZ_TARGET);
    if (!run) {
        std::fprintf(stderr, "no fuzz target named %s\n", ESCAPE_FUZZ_TARGET);
        std::abort();
    }
    try {
        run({reinterpret_cast<const char*>(data), size});
    } catch (const fuzz::Broken& e) {
        // A finding: libFuzzer keeps the input as a crash.
        std::fprintf(stderr, "broken: %s\n", e.what());
        std::abort();
    }
    return 0;
}

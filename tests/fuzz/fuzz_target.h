#pragma once
// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput; it is linked either
// with libFuzzer or with seed_main.cpp, which runs it over the seed files as an ordinary test.
// A broken invariant aborts, which both count as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Duskreach::Fuzz {

// Loaders log every bad field; millions of inputs would spend their time writing that.
void QuietLog();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

#define DUSKREACH_FUZZ_CHECK(condition, what)                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

}  // namespace Duskreach::Fuzz

#include "engine/core/assert.h"

#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace Duskreach::Engine {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::Error("{}:{}: {} ({})", file, line, message, condition);
    // The sink may be a test's capture; the reason must reach the terminal either way.
    std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Duskreach::Engine

/*
 * Replaces the log sink with one that drops every message, once per process.
 */
#include "fuzz/fuzz_target.h"

#include "engine/core/log.h"

namespace Duskreach::Fuzz {

void QuietLog() {
    static const bool done = [] {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

}  // namespace Duskreach::Fuzz

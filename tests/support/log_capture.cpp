/*
 * Puts a sink in place of the current one for the object's lifetime and searches what it gathered;
 * the destructor puts back the former sink and level.
 */
#include "support/log_capture.h"

namespace Duskreach::Testing {

LogCapture::LogCapture(Engine::LogLevel minimum) : previousLevel_(Engine::Log::MinimumLevel()) {
    // The sink holds this object's address and does not pass messages on to the sink it replaced.
    previous_ = Engine::Log::SetSink(
        [this](Engine::LogLevel level, std::string_view message) { entries_.push_back({level, std::string(message)}); });
    Engine::Log::SetMinimumLevel(minimum);
}

LogCapture::~LogCapture() {
    Engine::Log::SetSink(std::move(previous_));
    Engine::Log::SetMinimumLevel(previousLevel_);
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(Engine::LogLevel level, const std::string& fragment) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts messages, not occurrences: one message holding the fragment twice adds 1.
int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace Duskreach::Testing

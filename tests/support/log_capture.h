/*
 * Holds captured messages in order of arrival, together with the sink and level to put back when
 * the capture ends.
 */
#pragma once
// Captures log messages for the lifetime of the object.
#include "engine/core/log.h"

#include <string>
#include <vector>

namespace Duskreach::Testing {

class LogCapture {
public:
    struct Entry {
        Engine::LogLevel level;
        std::string message;
    };

    explicit LogCapture(Engine::LogLevel minimum = Engine::LogLevel::Debug);
    ~LogCapture();
    // A copy would restore the same sink a second time, while the installed sink would still write
    // to the first object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(const std::string& fragment) const;
    bool Contains(Engine::LogLevel level, const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    // Captures may nest, but must end in reverse order, since each puts back what it found.
    Engine::LogSink previous_;
    Engine::LogLevel previousLevel_;
};

}  // namespace Duskreach::Testing

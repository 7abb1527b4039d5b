#pragma once
// Logging at debug, information, warning and error levels. Tests capture it through a sink.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Format(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Format(LogLevel::Info, f, std::forward<A>(a)...); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Format(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Format(LogLevel::Error, f, std::forward<A>(a)...); }

    // Replaces the sink (stderr by default); returns the previous one so it can be restored.
    static LogSink SetSink(LogSink sink);
    // Messages below this level are dropped before they reach the sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

private:
    // A dropped message is never formatted, and a short one is formatted on the stack.
    template <class... A>
    static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        if (level < MinimumLevel()) return;
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<A>(a)...);
        Write(level, std::string_view(text.data(), text.size()));
    }
};

const char* ToString(LogLevel level);

}  // namespace Duskreach::Engine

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
    static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Replaces the sink (stderr by default); returns the previous one so it can be restored.
    static LogSink SetSink(LogSink sink);
    // Messages below this level are dropped before they reach the sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

const char* ToString(LogLevel level);

}  // namespace Duskreach::Engine

/*
 * Filters messages by a minimum level and hands the rest to one replaceable sink. The sink and the
 * level are statics inside functions, built on first use, so logging works even during another
 * file's static initialisation.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace Duskreach::Engine {
namespace {

void StderrSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}

LogSink& Sink() {
    static LogSink sink = StderrSink;
    return sink;
}

LogLevel& Minimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level < Minimum()) return;
    if (Sink()) Sink()(level, message);
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    // A null sink brings back stderr output, so this call leaves Sink() callable rather than
    // empty.
    Sink() = sink ? std::move(sink) : LogSink(StderrSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { Minimum() = level; }
LogLevel Log::MinimumLevel() { return Minimum(); }

}  // namespace Duskreach::Engine

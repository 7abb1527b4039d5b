#pragma once
// Checks for programmer errors: a dead handle dereferenced, an id this process never issued.
// Bad data is not one of them; it keeps its logged error and the game goes on. The checks are
// on in builds without NDEBUG and wherever DUSKREACH_ASSERTS is defined (the sanitizer builds
// define it); elsewhere the condition is not evaluated. A failed check logs and aborts.
#if !defined(NDEBUG) || defined(DUSKREACH_ASSERTS)
#define DUSKREACH_ASSERTS_ENABLED 1
#else
#define DUSKREACH_ASSERTS_ENABLED 0
#endif

namespace Duskreach::Engine {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#if DUSKREACH_ASSERTS_ENABLED
#define DUSKREACH_ASSERT(condition, message)                                                         \
    ((condition) ? static_cast<void>(0)                                                             \
                 : ::Duskreach::Engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define DUSKREACH_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

#pragma once
// The calendar clock, for rules that span sessions (a period that starts over after two hours).
// Seconds since 1970 in UTC; tests set a fake.
#include <chrono>
#include <cstdint>
#include <functional>

namespace Duskreach::Engine {

class WallClock {
public:
    static std::int64_t Now() {
        if (fake_) return fake_();
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    // An empty function restores the real clock.
    static void SetFake(std::function<std::int64_t()> now) { fake_ = std::move(now); }

private:
    static inline std::function<std::int64_t()> fake_;
};

}  // namespace Duskreach::Engine

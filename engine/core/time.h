#pragma once
// Game time. Frame time is scaled by one global time scale (0 pauses it); unscaled time keeps
// running. Fixed steps of 0.02 s are run from an accumulator of scaled time.
#include <cstdint>

namespace Duskreach::Engine {

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long frame (a stall, a breakpoint) never runs more than this much game time.
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;

    float timeScale = 1.f;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    // The frame the beats last started over on (see World::RestartBeats).
    std::int64_t beatStartFrame = 0;
    bool inFixedStep = false;

    // Frames since the beats started over: what a beat kept in frames counts from.
    std::int64_t beatFrames() const { return frameCount - beatStartFrame; }
};

// Reads the current world's clock.
class Time {
public:
    // Inside a fixed step this is the fixed step, as a physics rule expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return Clock::kFixedDeltaTime; }
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace Duskreach::Engine

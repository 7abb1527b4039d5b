#pragma once
// The scheduler's hot routine record and the lane a one-frame wait takes straight into the next
// frame pass. They sit here, not in the scheduler's source, only so that the awaiter can take the
// lane inline: a routine waiting every frame then costs no call.
#include <coroutine>
#include <cstdint>

namespace Duskreach::Engine {

class RoutinePromise;
enum class RoutineSegment : std::uint8_t;

enum class RoutineWaitKind : std::uint8_t {
    None,       // running, or about to
    Frames,     // target is a tick
    Seconds,    // target is a time
    Condition,  // tested every tick from minTick on
    Routine,    // waiting for the routine `awaiting`
    Ready,      // woken; resumes on tick `target`
    Wake,       // waiting for a RoutineWaker
};

// Only what a resume or a plain wait touches, packed: a frame's pass streams through them. The
// rest of a routine's state waits in the scheduler's side table, read far less.
struct RoutineRecord {
    std::coroutine_handle<RoutinePromise> frame;
    std::uint64_t order = 0;
    double target = 0.0;  // a tick or a time; while paused, what is left of it
    std::uint32_t generation = 0;
    std::uint32_t waitSerial = 0;
    RoutineSegment segment{};
    RoutineWaitKind wait = RoutineWaitKind::None;
    bool alive = false;
    bool paused = false;
};

// A routine due at a pass, with its record at hand (records never move). The entry is good while
// the record's serial is the one it carries.
struct RoutineDue {
    RoutineRecord* record;
    std::uint32_t slot;
    std::uint32_t serial;
};

// Set while a frame pass runs a routine of its own segment straight from its list, and only while
// that routine runs and is neither paused nor ended: its one-frame wait then copies its own due
// entry into the next pass's list, which the pass made room for. One game loop thread, so one lane.
struct RoutineLane {
    void* frame = nullptr;              // the routine's frame, or none when the lane is closed
    const RoutineDue* due = nullptr;    // the entry it runs from
    RoutineDue* next = nullptr;         // where the next pass's list goes on
    double nextTick = 0.0;              // the next pass's tick
    // A routine reached its end, or a killed frame went to the graveyard, since the pass began:
    // from then on the pass looks after each resume.
    bool attention = false;
};

inline constinit RoutineLane theRoutineLane{};

}  // namespace Duskreach::Engine

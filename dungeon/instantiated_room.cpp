#include "dungeon/instantiated_room.h"

#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Dungeon {

namespace {
Engine::Routine UnlockAfter(Engine::Handle<InstantiatedRoom> room, float delay, bool* flag) {
    co_await Engine::WaitSeconds(delay);
    if (room) *flag = true;
}
}  // namespace

void InstantiatedRoom::UnlockDoors(float delay) {
    if (delay <= 0.f) {
        doorsUnlocked_ = true;
        return;
    }
    Engine::Routines::Start(*this, UnlockAfter(this, delay, &doorsUnlocked_));
}

}  // namespace Duskreach::Dungeon

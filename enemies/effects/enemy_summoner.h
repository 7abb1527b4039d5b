#pragma once
// What a summoning move asks of the run's spawner, which lives above the enemies: drawing kinds
// by weight for the current floor, loading them, counting who is alive, and placing a summon
// that the room must lose before it is cleared. The run scene installs the one source.
#include "engine/core/math.h"
#include "engine/flow/routine.h"

#include <string>
#include <vector>

namespace Duskreach::Enemies::Effects {

class EnemySummoner {
public:
    virtual ~EnemySummoner() = default;
    // count kind addresses drawn with repetition, by spawn weight among the kinds that may appear
    // on this floor; empty when none may.
    virtual std::vector<std::string> DrawKinds(const std::vector<std::string>& kinds, int count) = 0;
    // Ends once every kind's assets are loaded.
    virtual Engine::Routine LoadKinds(std::vector<std::string> kinds) = 0;
    virtual int AliveEnemies() const = 0;
    // A preferred-path point of the current room within range of the centre, else the centre.
    virtual Engine::Vec3 SuitablePosition(Engine::Vec3 centre, float range) const = 0;
    // Creates the enemy and counts it toward the room's fight.
    virtual void Summon(const std::string& kind, Engine::Vec3 position) = 0;

    static EnemySummoner* Current() { return current_; }
    static void SetCurrent(EnemySummoner* summoner) { current_ = summoner; }

private:
    static inline EnemySummoner* current_ = nullptr;
};

}  // namespace Duskreach::Enemies::Effects

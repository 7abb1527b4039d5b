#pragma once
// One phase of an enemy kind: the moves the brain chooses from, and what a boss reads to reach
// and leave it. Designer data: "moveSet" lists the moves in place.
#include "abilities/move.h"
#include "engine/save/json.h"

#include <memory>
#include <vector>

namespace Duskreach::Enemies {

class EnemyPhase {
public:
    std::vector<std::shared_ptr<const Abilities::Move>> moveSet;
    int unlockPhaseLevel = 1;
    bool hasPhaseBurst = false;
    float phaseBurstCooldown = 0.f;
    float afterBurstCooldownTime = 0.f;
    bool hasSwitchPhase = false;
    std::shared_ptr<const Abilities::Ability> phaseSwitchAction;
    float hpToTransitionToNextPhase = 0.f;

    void PreloadPoolableObjects() const;
};

void from_json(const Engine::Json& json, EnemyPhase& phase);

}  // namespace Duskreach::Enemies

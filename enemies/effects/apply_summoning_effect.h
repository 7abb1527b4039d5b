#pragma once
// An enemy calls further enemies, drawn by weight from a designer list and placed near it one
// after another, spawnDelay apart. Summoning stops for good once kMaxAlive enemies stand, and
// with the summoner (its routine is bound to the summoner's body).
#include "abilities/ability_effect.h"

#include <string>
#include <vector>

namespace Duskreach::Enemies::Effects {

class ApplySummoningEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    static constexpr int kMaxAlive = 75;

    int enemyCount = 0;
    // Enemy kind addresses.
    std::vector<std::string> summonableEntities;
    float spawnDelay = 0.5f;
    float spawnRange = 1.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects

#pragma once
// A series of strikes dropped one after another around the target (or the enemy): each is
// telegraphed where it will land, lands impactDelay later, and the next follows
// instanceCooldown after the last telegraph. One shared buffer of four hits serves the whole
// barrage, so at most four colliders are examined per strike.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "enemies/effects/area_strike.h"

namespace Duskreach::Enemies::Effects {

class ApplyBarrageEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    static constexpr int kHitBuffer = 4;

    std::string indicatorPoolKey;
    std::string indicatorMaterial;
    bool randomizeSpawnPosition = false;
    bool waitForAbilityEnd = true;
    float spawnAreaRadius = 1.f;
    bool centerOnTarget = true;
    int numberOfInstances = 0;
    float initialDelay = 0.f;
    float instanceCooldown = 0.f;
    float impactDelay = 0.f;
    // effectRange is the strike's radius; the strike's element roll is the real one.
    StrikeSettings strike = [] {
        StrikeSettings s;
        s.roll = ElementRoll::Real;
        s.maxColliders = kHitBuffer;
        return s;
    }();

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects

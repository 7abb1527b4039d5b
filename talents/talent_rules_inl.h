/*
 * Strikes the live enemies behind a set of colliders: for each trigger it computes the hit,
 * applies it to the Health and then hands enemy and hit to the caller's callback.
 */
#pragma once
// The template of talent_rules.h.
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/physics/collider.h"

namespace Duskreach::Glyphs::Effects {

template <class Dealt>
void StrikeArea(std::span<Engine::Collider* const> colliders, const Combat::DamageParameters& parameters,
                Combat::EntityStats* caster, Dealt&& dealt) {
    for (Engine::Collider* collider : colliders) {
        if (!collider || !collider->isTrigger()) continue;
        // Asked anew for each collider, so an enemy with two triggers takes two hits unless the
        // first one kills it.
        Combat::EnemyEntity* enemy = LiveEnemyOn(collider->object());
        if (!enemy) continue;
        Combat::Health* health = enemy->health.get();
        const Combat::DamageResult hit = Combat::DamageCalculator::CalculateDamage(parameters, caster, enemy->entityStats.get());
        Strike(*health, hit);
        // Comes after the strike, so the callback sees the Health as the hit left it.
        dealt(*enemy, hit);
    }
}

}  // namespace Duskreach::Glyphs::Effects

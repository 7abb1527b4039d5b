#pragma once
// On a chance, part of a hit the player deals comes back as life, mana or both, with a drain
// visual between the enemy and the player.
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "foundation/shared/damage_type.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Glyphs::Effects {

class DrainingGlyphComponent : public ShownTalent {
public:
    bool hpDrain = false;
    bool mpDrain = false;
    Combat::DamageType damageTypeTrigger = Combat::DamageType::Physical;
    float damageDrainPercentage = 0.f;
    float activationChance = 0.f;
    float effectCooldown = 0.f;
    // Shown as it is, or, with the attractor, its name is the pool key of the drain particles.
    Engine::ObjectHandle drainVisualEffect;
    bool hasParticleAttractor = false;
    float drainParticleSpeed = 0.f;
    float drainParticleAcceleration = 0.f;
    Engine::Color drainParticleColor{};
    bool fromEnemyToPlayer = false;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit);
    void DrainVisual(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects

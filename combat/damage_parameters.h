#pragma once
// One damage definition, kept inside designer data (skills, projectiles, reactions, passives,
// enemy attacks). The designer's record is never changed: a hit that adjusts it works on a
// Clone. A new record has every field 0 or false.
#include "foundation/shared/damage_type.h"
#include "engine/save/json.h"

#include <span>
#include <string>

namespace Duskreach::Combat {

struct DamageParameters {
    DamageType damageType = DamageType::Physical;
    float baseDamage = 0.f;           // added to the power stat
    float multiplier = 0.f;           // factor of the whole hit (1 = 100 %)
    float damageVariance = 0.f;       // half-width of the random spread (0.1 = ±10 %)
    bool ranged = false;
    bool contactDamage = false;       // adds the caster's CONTACT_DAMAGE bonus
    // Per-hit bonuses in percent points, added to the caster's stat of the same name.
    float instanceDamageBonus = 0.f;
    float instancePhysicalDamageBonus = 0.f;
    float instanceElementalDamageBonus = 0.f;
    float instanceCritChanceBonus = 0.f;
    float instanceCritDamageBonus = 0.f;
    float instanceReagentDamageBonus = 0.f;
    float instanceReactionDamageBonus = 0.f;
    // Extra damage in percent of the target's HP stat.
    float instanceHpPercentDamage = 0.f;

    DamageParameters Clone() const { return *this; }
    // Adds (Downgrade subtracts) the numbers of other: base, multiplier, variance and the eight
    // per-hit bonuses; type and flags stay. Skill upgrades add and later take back with the pair.
    DamageParameters& Inject(const DamageParameters& other);
    DamageParameters& Downgrade(const DamageParameters& other);
    DamageParameters& AddSkillDamageStat(float bonus) {
        instanceDamageBonus += bonus;
        return *this;
    }
    // The tooltip: base, multiplier, spread and type, then every per-hit bonus that is not 0
    // (the reagent and reaction bonuses are not shown).
    std::string GetDescription() const;
};

// A number of the record that upgrades add and later take back.
using DamageNumber = float DamageParameters::*;

// The eleven numbers Inject and Downgrade add: base, multiplier, variance and the eight per-hit
// bonuses.
inline constexpr DamageNumber kDamageNumbers[] = {
    &DamageParameters::baseDamage,
    &DamageParameters::multiplier,
    &DamageParameters::damageVariance,
    &DamageParameters::instanceDamageBonus,
    &DamageParameters::instancePhysicalDamageBonus,
    &DamageParameters::instanceElementalDamageBonus,
    &DamageParameters::instanceCritChanceBonus,
    &DamageParameters::instanceCritDamageBonus,
    &DamageParameters::instanceReagentDamageBonus,
    &DamageParameters::instanceReactionDamageBonus,
    &DamageParameters::instanceHpPercentDamage,
};

// Adds sign times each of the given numbers of other to self; type and flags never change.
void Accumulate(DamageParameters& self, const DamageParameters& other, float sign,
                std::span<const DamageNumber> numbers = kDamageNumbers);

// Designer data lists the fields by name; missing ones stay 0.
DUSKREACH_RECORD(DamageParameters, damageType, baseDamage, multiplier, damageVariance, ranged, contactDamage,
                 instanceDamageBonus, instancePhysicalDamageBonus, instanceElementalDamageBonus, instanceCritChanceBonus,
                 instanceCritDamageBonus, instanceReagentDamageBonus, instanceReactionDamageBonus, instanceHpPercentDamage)

}  // namespace Duskreach::Combat

#pragma once
// The one damage formula. All arithmetic is 32-bit; the whole hit is rounded to the nearest
// integer with ties to the even one. Two draws from the engine's global source, in this order:
// the variance (always), then the critical roll (only when the crit chance is above 0).
#include "combat/damage_parameters.h"
#include "foundation/shared/damage_result.h"

namespace Duskreach::Combat {

class EntityStats;

class DamageCalculator {
public:
    DamageCalculator() = delete;

    static constexpr float kPlayerExponent = 1.18f;
    static constexpr float kEnemyExponent = 1.12f;
    static constexpr float kPlayerMasteryCap = 0.667f;
    static constexpr float kBonusFloor = -0.88f;
    static constexpr float kMitigationFloor = 0.08f;
    static constexpr float kLevelGapFloor = 0.24f;

    // Never negative; a hit with no caster or target is a 0 hit, with an error logged.
    static DamageResult CalculateDamage(const DamageParameters& param, EntityStats* caster, EntityStats* target);

    // The named steps.
    static bool IsPlayer(const EntityStats* caster);
    static float ComputeLevelGapModifier(float levelGap);
    static float ComputeMitigation(float casterATK, float targetDEF, float levelGap);
    static float HandleReactionMitigation(float casterRM, float targetRM, bool isPlayer);
    static float HandleDamageBonus(float atkDmg, float defReduction);
    // 1 plus a uniform draw in [-damageVariance, +damageVariance].
    static float ComputeDamageVariance(float damageVariance);
    static float ComputeConditionDamageBonus(const EntityStats* applier, const EntityStats* target);
    static void ComputeChainParam(const EntityStats* cast, float& actionChainDmgBonus, float& reactionChainDmgBonus);
    static int HandleCritDamage(int damage, float critChance, float critDamageBonus, bool& isCritical);
    static bool IsCriticalHit(float critChance);
};

}  // namespace Duskreach::Combat

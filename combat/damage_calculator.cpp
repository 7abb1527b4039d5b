/*
 * Turns a damage definition and the stats of two entities into one integer hit. CalculateDamage
 * reads the stats, gets level, mitigation, mastery and bonus factors from the helpers, and
 * multiplies those that the damage type uses. The product is rounded before the critical roll, and
 * the share of the target's hit points is added last, so changing that order changes results. The
 * class keeps no state; outside the stats, a hit depends on the random source and the chain
 * manager.
 */
#include "combat/damage_calculator.h"

#include "engine/core/chance.h"
#include "combat/action_chain_manager.h"
#include "combat/entity_stats.h"
#include "engine/text/format.h"
#include "engine/core/log.h"

#include <cstdint>
#include <limits>
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Combat {

bool DamageCalculator::IsPlayer(const EntityStats* caster) {
    return caster && caster->object().CompareTag(Foundation::Settings::playerTag);
}

float DamageCalculator::ComputeLevelGapModifier(float levelGap) {
    // A gap of 10 gives 1.1 and one of -30 gives 0.7; the floor of 0.24 takes over below -76.
    return std::max(1.f + 0.01f * levelGap, kLevelGapFloor);
}

float DamageCalculator::ComputeMitigation(float casterATK, float targetDEF, float levelGap) {
    const float atk = std::max(casterATK, 0.f);
    const float def = std::max(targetDEF, 0.f);
    // The lower bound keeps 16 * m at or above -2/3 of atk, so a large negative gap cannot push
    // the denominator to 0 or below while there is attack. With atk 240 and a gap of -20, m is -10
    // and the denominator is 80 + 2.7 * def.
    const float m = std::max(levelGap, atk / -24.f);
    const float denominator = atk + (2.7f * def + 16.f * m);
    // No power and no defence: nothing to mitigate (the ratio would be 0/0).
    if (!(denominator > 0.f)) return 1.f;
    // With atk 100, def 100 and no gap this is 1 - 270 / 370, about 0.27. With no attack against
    // some defence at no gap it would be 0, and the floor lifts it to 0.08.
    return std::max(1.f - 2.7f * def / denominator, kMitigationFloor);
}

float DamageCalculator::HandleReactionMitigation(float casterRM, float targetRM, bool isPlayer) {
    const float rmc = std::max(casterRM, 0.f);
    // A negative target mastery would flip or blow up the ratio.
    const float rmt = std::max(targetRM, 0.f);
    const float denominator = rmc + 1.5f * rmt;
    // With both masteries at 0 a player gets the cap, the same as for a small positive mastery
    // against a target with none. Other casters get 0, which empties a reagent or reaction hit.
    if (!(denominator > 0.f)) return isPlayer ? kPlayerMasteryCap : 0.f;
    // Equal masteries give 0.6. Against a target with none the ratio is 1.5, which only
    // non-players keep.
    const float r = 1.5f * rmc / denominator;
    return isPlayer ? std::min(r, kPlayerMasteryCap) : r;
}

float DamageCalculator::HandleDamageBonus(float atkDmg, float defReduction) {
    // Percent points become a fraction: 30 against a reduction of 50 gives -0.2. The floor of
    // -0.88 means the 1 + bonus built from it keeps at least 0.12 before condition and contact
    // terms are added.
    return std::max(0.01f * (atkDmg - defReduction), kBonusFloor);
}

float DamageCalculator::ComputeDamageVariance(float damageVariance) {
    return 1.f + Engine::Random::Range(-damageVariance, damageVariance);
}

float DamageCalculator::ComputeConditionDamageBonus(const EntityStats* applier, const EntityStats* target) {
    // The query for ConditionType::None gates the whole bonus: when it answers false, the general
    // bonus is dropped along with those per condition.
    if (!applier || !target || !target->HasCondition(ConditionType::None)) return 0.f;
    float bonus = 0.01f * applier->StatValue(Stats::CONDITION_DMG_BONUS);
    // These bonuses are added without the 0.01 factor, so they count as fractions while the stat
    // above is in percent points. Several conditions at once add up.
    for (ConditionType type : {ConditionType::Burn, ConditionType::Poison, ConditionType::Bleed, ConditionType::Decay})
        if (target->HasCondition(type)) bonus += applier->GetConditionDamageBonus(type);
    return bonus;
}

void DamageCalculator::ComputeChainParam(const EntityStats* cast, float& actionChainDmgBonus, float& reactionChainDmgBonus) {
    // Both outputs start at the neutral 1, so the factors stay harmless for non-players and when
    // there is no chain manager.
    actionChainDmgBonus = 1.f;
    reactionChainDmgBonus = 1.f;
    if (!IsPlayer(cast)) return;
    if (const ActionChainManager* chains = ActionChainManager::Instance()) {
        actionChainDmgBonus = chains->GetActionChainModifier();
        reactionChainDmgBonus = chains->GetReactionChainModifier();
    }
}

bool DamageCalculator::IsCriticalHit(float critChance) {
    if (critChance <= 0.f) return false;
    return Engine::RollPercent(critChance);
}

int DamageCalculator::HandleCritDamage(int damage, float critChance, float critDamageBonus, bool& isCritical) {
    isCritical = IsCriticalHit(critChance);
    // A negative bonus leaves the amount alone but keeps the critical flag, so a critical hit is
    // never weaker than a normal one. A bonus of 50 turns 200 into 300.
    if (!isCritical || critDamageBonus < 0.f) return damage;
    return Engine::RoundToInt((0.01f * critDamageBonus + 1.f) * static_cast<float>(damage));
}

namespace {

// (scale × (power + baseDamage))^e, with a negative base read as no damage rather than NaN.
float PoweredHit(float scale, float power, float baseDamage, float exponent) {
    // The scale sits inside the power, so it counts more than linearly: at exponent 1.18, a scale
    // of 0.5 leaves about 0.44 of the hit.
    const float x = scale * (power + baseDamage);
    return x > 0.f ? std::pow(x, exponent) : 0.f;
}

}  // namespace

DamageResult DamageCalculator::CalculateDamage(const DamageParameters& param, EntityStats* caster, EntityStats* target) {
    if (!caster || !target) {
        Engine::Log::Error("CalculateDamage needs a caster and a target.");
        return DamageResult(caster, target, 0, param.damageType, param.ranged, false, param.contactDamage);
    }
    // 1. The stats.
    const float atk = caster->StatValue(Stats::ATK);
    const float dmgBonus = caster->StatValue(Stats::DMG_BONUS);
    const float crit = caster->StatValue(Stats::CRIT);
    const float critDmg = caster->StatValue(Stats::CRIT_DMG);
    const float mag = caster->StatValue(Stats::MAG);
    const float reactionBonus = caster->StatValue(Stats::REACTION_DMG_BONUS);
    const float reagentBonus = caster->StatValue(Stats::REAGENT_DMG_BONUS);
    const float physBonus = caster->StatValue(Stats::PHYS_DMG_BONUS);
    const float magBonus = caster->StatValue(Stats::MAG_DMG_BONUS);
    const float casterMastery = caster->StatValue(Stats::REACTION_MASTERY);
    const float def = target->StatValue(Stats::DEF);
    const float dmgReduction = target->StatValue(Stats::DMG_REDUCTION);
    const float res = target->StatValue(Stats::RES);
    const float physReduction = target->StatValue(Stats::PHYS_DMG_REDUCTION);
    const float magReduction = target->StatValue(Stats::MAG_DMG_REDUCTION);
    const float targetMastery = target->StatValue(Stats::REACTION_MASTERY);

    // 2.-5. Exponent, clamps, level terms and the mastery factor.
    const bool player = IsPlayer(caster);
    const float e = player ? kPlayerExponent : kEnemyExponent;
    // PoweredHit takes these values directly, so the clamp inside ComputeMitigation is not enough:
    // a negative stat would eat into baseDamage.
    const float atkC = std::max(atk, 0.f);
    const float magC = std::max(mag, 0.f);
    const float rmc = std::max(casterMastery, 0.f);
    const auto gap = static_cast<float>(caster->GetLevel() - target->GetLevel());
    const float r = HandleReactionMitigation(rmc, targetMastery, player);

    // 6.-10. Draw the variance first, always.
    const float v = ComputeDamageVariance(param.damageVariance);
    const float k = ComputeConditionDamageBonus(caster, target);
    const float t = param.contactDamage ? 0.01f * caster->StatValue(Stats::CONTACT_DAMAGE) : 0.f;
    const float c = crit + param.instanceCritChanceBonus;
    const float d = critDmg + param.instanceCritDamageBonus;
    float ach = 1.f, rch = 1.f;
    ComputeChainParam(caster, ach, rch);

    // 11. The base hit.
    float raw = 0.f;
    const float l = ComputeLevelGapModifier(gap);
    const float w = l * param.multiplier;
    const float generalBonus = HandleDamageBonus(dmgBonus + param.instanceDamageBonus, dmgReduction);
    const float x = 1.f + 0.01f * (reactionBonus + param.instanceReactionDamageBonus);
    switch (param.damageType) {
        case DamageType::Physical: {
            const float m = ComputeMitigation(atkC, def, gap);
            // General and physical bonuses are summed with both reductions before the floor
            // applies, so the floor limits their total. Bonuses of 20 and 15 against reductions of
            // 10 and 0 give 0.25.
            const float bp = HandleDamageBonus((dmgBonus + param.instanceDamageBonus) + (physBonus + param.instancePhysicalDamageBonus),
                                               dmgReduction + physReduction);
            // The condition and contact terms join the bonus in one sum, while variance and chain
            // factors multiply it.
            raw = rch * (ach * (v * ((1.f + bp + k + t) * (w * PoweredHit(m, atkC, param.baseDamage, e)))));
            break;
        }
        case DamageType::Magical: {
            // Same shape as the physical hit, with MAG as the power and RES as the defence.
            const float m = ComputeMitigation(magC, res, gap);
            const float bm = HandleDamageBonus((dmgBonus + param.instanceDamageBonus) + (magBonus + param.instanceElementalDamageBonus),
                                               dmgReduction + magReduction);
            raw = rch * (ach * (v * ((1.f + bm + k + t) * (w * PoweredHit(m, magC, param.baseDamage, e)))));
            break;
        }
        case DamageType::Reagent: {
            // Reagent and reaction bonuses add to each other instead of multiplying: 20 and 10
            // give 1.3. The mastery factor stands in for mitigation below, so DEF and RES play no
            // part.
            const float reagent = x + 0.01f * (reagentBonus + param.instanceReagentDamageBonus);
            raw = rch * (ach * (v * (reagent * ((1.f + generalBonus + k + t) *
                                                (w * PoweredHit(r, std::max(atkC, magC), param.baseDamage, e))))));
            break;
        }
        case DamageType::Reaction:
            // The caster's mastery counts twice here, as the power and within the factor r.
            raw = rch * (ach * (v * (x * ((1.f + generalBonus + k + t) * (w * PoweredHit(r, rmc, param.baseDamage, e))))));
            break;
        // Another type leaves raw at 0, so only the hit point share can still do damage.
        default:
            break;
    }
    // A hit never heals: whatever the bonuses, spreads and multipliers, it stops at 0.
    int hit = std::max(Engine::RoundToInt(raw), 0);

    // 12. The critical roll.
    bool critical = false;
    hit = std::max(HandleCritDamage(hit, c, d, critical), 0);

    // 13. The share of the target's maximum hit points, never critical. The sum stops at the
    // largest hit rather than wrapping round to a negative one.
    if (param.instanceHpPercentDamage > 0.f) {
        // The share is rounded on its own and skips mitigation, bonuses and chains: 5 percent of
        // 2000 adds 100.
        const int share = std::max(Engine::RoundToInt(target->StatValue(Stats::HP) * param.instanceHpPercentDamage * 0.01f), 0);
        hit = static_cast<int>(std::min<std::int64_t>(std::int64_t{hit} + share, std::numeric_limits<int>::max()));
    }

    return DamageResult(caster, target, hit, param.damageType, param.ranged, critical, param.contactDamage);
}

}  // namespace Duskreach::Combat

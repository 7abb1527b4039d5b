#include "combat/condition_parameters.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/object.h"
#include "engine/random.h"

#include <algorithm>

namespace Duskreach::Combat {
namespace {

// One entry per stat in order of first appearance, values summed.
std::vector<StatBoost> MergeStatBoosts(const std::vector<StatBoost>& first, const std::vector<StatBoost>& second) {
    std::vector<StatBoost> merged;
    merged.reserve(first.size() + second.size());
    for (const std::vector<StatBoost>* list : {&first, &second}) {
        for (const StatBoost& b : *list) {
            auto it = std::find_if(merged.begin(), merged.end(), [&](const StatBoost& m) { return m.stat == b.stat; });
            if (it == merged.end())
                merged.push_back(b);
            else
                it->boostValue += b.boostValue;
        }
    }
    return merged;
}

}  // namespace

bool ConditionParameters::CanApplyCondition(float chance) { return chance >= Engine::Random::Range(0.f, 100.f); }

void ConditionParameters::ApplyStateConditionEffect(CombatEvents* receiver, EntityStats* applier) const {
    if (!receiver) return;
    const Engine::Vec3 zero{};
    if (canStun && CanApplyCondition(stunChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Stun, stunDuration, 0.f, zero, nullptr);
    if (canKnockback && CanApplyCondition(knockbackChance) && applier)
        receiver->InvokeConditionAppliedEvent(ConditionType::Knockback, knockbackDuration, knockbackForce,
                                              applier->object().position(), nullptr);
    if (canRoot && CanApplyCondition(rootChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Root, rootDuration, 0.f, zero, nullptr);
    if (canSlow && CanApplyCondition(slowChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Slow, slowDuration, slowFactor / 100.f, zero, nullptr);
    if (canSap && CanApplyCondition(sapChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Sap, 0.f, 0.f, zero, nullptr);
    if (canPoison && CanApplyCondition(poisonChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Poison, 0.f, static_cast<float>(poisonStacks), zero, applier);
    if (canBleed && CanApplyCondition(bleedChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Bleed, 0.f, static_cast<float>(bleedStacks), zero, applier);
    if (canDecay && CanApplyCondition(decayChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Decay, 0.f, static_cast<float>(decayStacks), zero, applier);
    if (canDebuff && CanApplyCondition(debuffChance))
        for (const StatBoost& d : debuffStats) receiver->InvokeStatChangeAppliedEvent(d.stat, d.boostValue, debuffDuration);
}

ConditionParameters ConditionParameters::Merge(const ConditionParameters* conditions) const {
    if (!conditions) return *this;
    const ConditionParameters& o = *conditions;
    ConditionParameters m;
    m.canStun = canStun || o.canStun;
    m.stunDuration = std::max(stunDuration, o.stunDuration);
    m.stunChance = stunChance + o.stunChance;
    m.canKnockback = canKnockback || o.canKnockback;
    m.knockbackDuration = std::max(knockbackDuration, o.knockbackDuration);
    m.knockbackForce = std::max(knockbackForce, o.knockbackForce);
    m.knockbackChance = knockbackChance + o.knockbackChance;
    m.canRoot = canRoot || o.canRoot;
    m.rootDuration = std::max(rootDuration, o.rootDuration);
    m.rootChance = rootChance + o.rootChance;
    m.canSlow = canSlow || o.canSlow;
    m.slowDuration = std::max(slowDuration, o.slowDuration);
    m.slowFactor = std::max(slowFactor, o.slowFactor);
    m.slowChance = slowChance + o.slowChance;
    m.canSap = canSap || o.canSap;
    m.sapChance = sapChance + o.sapChance;
    m.canPoison = canPoison || o.canPoison;
    m.poisonChance = poisonChance + o.poisonChance;
    m.poisonStacks = poisonStacks + o.poisonStacks;
    m.canBleed = canBleed || o.canBleed;
    m.bleedChance = bleedChance + o.bleedChance;
    m.bleedStacks = bleedStacks + o.bleedStacks;
    m.canDecay = canDecay || o.canDecay;
    m.decayChance = decayChance + o.decayChance;
    m.decayStacks = decayStacks + o.decayStacks;
    m.canDebuff = canDebuff || o.canDebuff;
    m.debuffStats = MergeStatBoosts(o.debuffStats, debuffStats);
    m.debuffDuration = std::max(debuffDuration, o.debuffDuration);
    m.debuffChance = debuffChance + o.debuffChance;
    return m;
}

}  // namespace Duskreach::Combat

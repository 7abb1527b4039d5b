// The stat, element and pool shortcuts of Utils.
#include "abilities/damage_skill_data.h"
#include "abilities/impact_effect_so.h"
#include "combat/damage_source.h"
#include "combat/damage_type.h"
#include "combat/element.h"
#include "combat/reaction.h"
#include "combat/entity_stats.h"
#include "combat/stat_change.h"
#include "combat/stats.h"
#include "engine/core/log.h"
#include "foundation/game_manager.h"
#include "foundation/game_resources.h"
#include "foundation/pool_manager.h"
#include "foundation/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

#include <map>

namespace Duskreach::Foundation {
namespace {

// Assigned in list order: the last element of a type wins.
const std::map<Combat::ElementType, Combat::Element>& Elements() {
    // Read once, on the first lookup, and kept for the whole process, so later changes to the
    // resource list do not show here. A bad entry costs only itself: it is logged and the rest are
    // still read.
    static const std::map<Combat::ElementType, Combat::Element> elements = [] {
        std::map<Combat::ElementType, Combat::Element> out;
        for (const Engine::Json& entry : GameResources::Instance().elements) {
            if (!entry.is_object() || !entry.contains("elementType") || !entry["elementType"].is_number_integer()) {
                Engine::Log::Error("GameResources: an element without an elementType is skipped.");
                continue;
            }
            Combat::Element element;
            std::string error;
            if (!Engine::FromJson(entry, element, &error)) {
                Engine::Log::Error("GameResources: an element could not be read: {}", error);
                continue;
            }
            out[element.elementType] = std::move(element);
        }
        return out;
    }();
    return elements;
}

// The upgrade the run character's skill book holds for a slot; none outside a run.
const Player::CharacterSkillUpgrade* RunSkillUpgrade(Player::SkillAction slot) {
    // The run, its character and the character's book may each be absent, so every step passes a
    // null on and the chain ends in "no upgrade".
    const GameManager* run = GameManager::Instance();
    const Player::Character* character = run ? run->character.get() : nullptr;
    const Player::CharacterSkillManager* book = character ? character->skillManager.get() : nullptr;
    if (!book) return nullptr;
    auto it = book->SkillUpgrades().find(slot);
    // The result points into the book's own map, so it is meant for immediate use and must not
    // outlive that entry.
    return it == book->SkillUpgrades().end() ? nullptr : &it->second;
}

}  // namespace

bool Utils::StatPercentage(Combat::Stats stat) { return Combat::StatPercentage(stat); }

// Sums the boosts stat by stat into a new list and leaves both inputs alone. Stats keep the order
// in which they first appear, and repeats within one input are joined too: {ATK 5, MAG 2} with
// {ATK 3} gives {ATK 8, MAG 2}. Fields other than boostValue come from the first boost of the
// stat.
std::vector<Combat::StatBoost> Utils::MergeStatBoosts(const std::vector<Combat::StatBoost>& merged,
                                                      const std::vector<Combat::StatBoost>& merger) {
    std::vector<Combat::StatBoost> out;
    auto add = [&out](const Combat::StatBoost& boost) {
        for (Combat::StatBoost& existing : out)
            if (existing.stat == boost.stat) {
                existing.boostValue += boost.boostValue;
                return;
            }
        out.push_back(boost);
    };
    for (const Combat::StatBoost& b : merged) add(b);
    for (const Combat::StatBoost& b : merger) add(b);
    return out;
}

// The comparison is strict, so a tie goes to Magical: ATK 30 against MAG 30 is Magical, ATK 31 is
// Physical.
Combat::DamageType Utils::AdaptiveDamage(const Combat::EntityStats& stats) {
    return stats.GetCurrentStat(Combat::Stats::ATK) > stats.GetCurrentStat(Combat::Stats::MAG) ? Combat::DamageType::Physical
                                                                                                : Combat::DamageType::Magical;
}

const Combat::ReactionTable& Utils::GetReactionsCombinations() {
    // The combinations own the reactions the table points at, for the whole process.
    static const Combat::ElementCombinations combinations = [] {
        Combat::ElementCombinations out;
        std::string error;
        // A failed read is logged but does not stop the call; the table is then built from
        // whatever out holds, and the read is not tried again.
        if (!Engine::FromJson(GameResources::Instance().elementCombinations, out, &error))
            Engine::Log::Error("GameResources: the element combinations could not be read: {}", error);
        return out;
    }();
    // Must stay below combinations: statics are destroyed in reverse order, so the reactions this
    // table points at outlive it.
    static const Combat::ReactionTable table = combinations.BuildReactionTable();
    return table;
}

// Gives null for a type without a readable entry. Otherwise the pointer leads into the static map,
// which is not changed after it is built, so it stays valid for the whole process.
const Combat::Element* Utils::GetElement(Combat::ElementType elementType) {
    const auto& elements = Elements();
    auto it = elements.find(elementType);
    return it == elements.end() ? nullptr : &it->second;
}

// The four element effects share one type and come as aqua, ignis, terra, venti, which is not the
// order of the cases below; swapped arguments would still compile. The default serves a missing
// element and the other element types. A null passed for a matching element is returned as null,
// without falling back to the default.
const Abilities::ImpactEffectSO* Utils::SelectImpactEffect(const Combat::Element* element,
                                                            const Abilities::ImpactEffectSO* defaultImpactEffect,
                                                            const Abilities::ImpactEffectSO* aquaImpactEffect,
                                                            const Abilities::ImpactEffectSO* ignisImpactEffect,
                                                            const Abilities::ImpactEffectSO* terraImpactEffect,
                                                            const Abilities::ImpactEffectSO* ventiImpactEffect) {
    if (!element) return defaultImpactEffect;
    switch (element->elementType) {
        case Combat::ElementType::Ignis: return ignisImpactEffect;
        case Combat::ElementType::Aqua: return aquaImpactEffect;
        case Combat::ElementType::Terra: return terraImpactEffect;
        case Combat::ElementType::Venti: return ventiImpactEffect;
        default: return defaultImpactEffect;
    }
}

// Carries a skill's data over to the damage source. Only the damage figures are worked out on the
// way, by UpgradedSkillDamage, so they include the upgrade held in the current run; everything
// else is passed on as the skill data has it.
void Utils::SetDamageSource(Combat::DamageSource& damageSource, Combat::EntityStats* caster,
                            const Abilities::DamageSkillData& skillData) {
    damageSource.SetDamageData(caster, UpgradedSkillDamage(skillData), skillData.isAoe);
    damageSource.SetElement(skillData.GetElement());
    damageSource.SetConditionParameters(skillData.conditionParameters);
    damageSource.SetImpactEffect(skillData.impactEffect);
    damageSource.SetSkillAction(skillData.skillAction);
    damageSource.SetPassiveCategory(skillData.passiveCategory);
}

Combat::DamageParameters Utils::UpgradedSkillDamage(const Abilities::DamageSkillData& skillData) {
    // Works on a clone so that Inject adds the upgrade to this call's figures only. Injecting into
    // the skill data itself would pile the upgrade up with each use.
    Combat::DamageParameters damage = skillData.damageParameters.Clone();
    if (const Player::CharacterSkillUpgrade* upgrade = RunSkillUpgrade(skillData.skillAction))
        damage.Inject(upgrade->skillDamageParameters);
    return damage;
}

// Without a pool manager nothing counts as preloaded.
bool Utils::IsPooledObjectPreloaded(std::string_view poolAddress) {
    const PoolManager* pools = PoolManager::Instance();
    return pools && pools->IsPooledObjectPreloaded(poolAddress);
}

}  // namespace Duskreach::Foundation

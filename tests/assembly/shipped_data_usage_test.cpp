/*
 * Checks that the effects, targeting strategies, modifications, upgrade cards and enemy behaviours
 * the code offers are reached by the shipped classes and enemies. ShippedUsage does the work in
 * its constructor: it learns from the factory which class stands for which kind name, then walks
 * from the classes and the enemy roster down to the single effects and fills public sets and
 * flags. Most of the tests compare these with the registries and the lists of excuses, while the
 * last one reads the moves directly. The fixture registers the enemy effect kinds first, because
 * ShippedUsage asks the factory for its kinds as soon as it is built.
 */
#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "abilities/effects/delay_composite_effect.h"
#include "abilities/move.h"
#include "combat/enemy_details_so.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_phase.h"
#include "engine/assets/assets.h"
#include "player/character_details_so.h"
#include "player/character_skill_so.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"
#include "player/skill_upgrade_type.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

namespace Duskreach::Foundation {
namespace {

using Abilities::Ability;
using Abilities::AbilityFactory;
using Abilities::AbilityEffects::AbilityEffect;

// Kinds that no shipped asset needs to name, each with its reason. A kind listed here that the
// data does use fails the check too, so that the list stays true.
const std::map<std::string, std::string> kUnusedOnPurpose = {
    {"AddDamageEffect", "arms the user's weapon hitbox, which every class swings only in its combo, and each combo step arms it anew"},
    {"AddDamageConfigEffect", "arms the user's weapon hitbox like AddDamageEffect, overwritten by the next combo step"},
    {"AddImpactEffect", "sets the weapon hitbox's impact, overwritten by the next combo step"},
    {"AddDelayFinishEffect", "a place holder that only completes; no ability needs its count of steps padded"},
    {"AddVisualEffect", "carries a damage visual record that no part of the game reads"},
};
// Modification types of the same kind: what they raise has no listener in the game yet.
const std::map<Player::SkillModificationType, std::string> kModificationsUnusedOnPurpose = {
    {Player::SkillModificationType::InvokeEvent,
     "raises a named game event; the named events the game listens to (save, death, revive) must not come from a card"},
    {Player::SkillModificationType::InvokeDamageUpgradeEvent, "nothing in the game listens to the damage upgrade event yet"},
};

// What the shipped game reaches from its classes and its enemy roster, read through the game's
// own readers: which effect and strategy kinds, card and modification types, and which enemy
// behaviours its abilities and kinds turn on.
class ShippedUsage {
public:
    // Names as the factory lists them, so they can be compared directly with its registries.
    std::set<std::string> effects, strategies;
    // Enum values kept as integers, so that the tests can count through the range of types.
    std::set<int> modificationTypes, upgradeTypes;
    // These only ever go from false to true, so one enemy with the behaviour is enough. The last
    // three are set only by abilities reached through an enemy.
    bool eightDirections = false, spacing = false, rigTelegraph = false, pooledTelegraph = false;

    ShippedUsage() {
        // A loaded effect is recognised by its class, so one sample of each kind is made and its
        // dynamic type mapped to the kind's name. This needs a class of its own for each kind: two
        // kinds sharing one would leave only the later name in the map.
        for (const std::string& kind : AbilityFactory::AbilityEffectKinds()) {
            auto made = AbilityFactory::CreateAbilityEffect(kind);
            if (made) effectKindOf_[std::type_index(typeid(*made))] = kind;
        }
        for (const std::string& kind : AbilityFactory::TargetingStrategyKinds()) {
            auto made = AbilityFactory::CreateTargetingStrategy(kind);
            if (made) strategyKindOf_[std::type_index(typeid(*made))] = kind;
        }
        for (const std::string& address : Engine::Assets::AddressesOfType("CharacterDetailsSO")) {
            auto details = Engine::Assets::Load(address).As<Player::CharacterDetailsSO>();
            if (!details) continue;
            AddAbility(details->dodgeAbility.get(), false);
            for (const auto& skill : details->skillSet)
                if (skill) AddSkill(*skill);
        }
        for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO")) {
            auto kind = Enemies::LoadEnemyKind(address);
            if (!kind) continue;
            eightDirections = eightDirections || (kind->details && kind->details->eightDirections);
            for (const auto& phase : kind->phases) {
                if (!phase) continue;
                // The switch action and the preparation ability are walked like the move's main
                // ability, so a kind or a telegraph that occurs only there is counted too.
                AddAbility(phase->phaseSwitchAction.get(), true);
                for (const auto& move : phase->moveSet) {
                    if (!move) continue;
                    AddAbility(move->ability.get(), true);
                    AddAbility(move->preparationAbility.get(), true);
                }
            }
        }
    }

private:
    std::map<std::type_index, std::string> effectKindOf_, strategyKindOf_;
    // Abilities already walked, known by the address of the object. One that several skills or
    // moves share is walked once, and that first visit decides whether it counts as an enemy's.
    std::set<const Ability*> seen_;

    // Modifications are reached by two paths, through the upgrade cards and through the skill's
    // own list. A card without a modification still counts for its upgrade type.
    void AddSkill(const Player::CharacterSkillSO& skill) {
        AddAbility(skill.baseAbility.get(), false);
        for (const auto& phase : skill.skillPhases) AddAbility(phase.ability.get(), false);
        for (const auto& card : skill.skillUpgrades) {
            if (!card) continue;
            upgradeTypes.insert(static_cast<int>(card->type));
            if (const Player::SkillModificationSO* m = card->GetModification()) AddModification(*m);
        }
        for (const auto& m : skill.skillModifications)
            if (m) AddModification(*m);
    }

    // Parts that a modification does not use may be null: the three helpers called here return at
    // once on a null pointer.
    void AddModification(const Player::SkillModificationSO& m) {
        modificationTypes.insert(static_cast<int>(m.type));
        AddAbility(m.ability.get(), false);
        AddAbility(m.skillPhase.get(), false);
        AddStrategy(m.targetingStrategy.get());
        for (const auto& effect : m.abilityEffects) AddEffect(effect.get(), false);
        AddEffect(m.swapper.get(), false);
    }

    // `enemy` is handed down to the effects, so that spacing and telegraphs found on a class skill
    // do not pass for enemy behaviour.
    void AddAbility(const Ability* ability, bool enemy) {
        if (!ability || !seen_.insert(ability).second) return;
        AddStrategy(ability->targetingStrategy.get());
        if (enemy) spacing = spacing || ability->spacingBahaviour;
        for (const auto& effect : ability->abilityEffects) AddEffect(effect.get(), enemy);
    }

    // Dereferencing inside typeid yields the class of the object and not that of the base pointer.
    // A class that the factory did not make in the constructor is left out without a failure.
    void AddStrategy(const Abilities::Targeting::TargetingStrategy* strategy) {
        if (!strategy) return;
        if (auto it = strategyKindOf_.find(std::type_index(typeid(*strategy))); it != strategyKindOf_.end())
            strategies.insert(it->second);
    }

    // Records the effect's own kind and then goes down into a delayed composite, so an effect used
    // only after a delay counts as used, also when composites are nested.
    void AddEffect(const AbilityEffect* effect, bool enemy) {
        if (!effect) return;
        if (auto it = effectKindOf_.find(std::type_index(typeid(*effect))); it != effectKindOf_.end()) effects.insert(it->second);
        if (const auto* composite = dynamic_cast<const Abilities::AbilityEffects::DelayCompositeEffect*>(effect))
            for (const auto& child : composite->delayedEffects) AddEffect(child.get(), enemy);
        // Counts only when an enemy's targeting effect shows its indicator; `isPooled` then picks
        // one of the two flags, so it takes at least two such effects to set both.
        if (const auto* targeting = dynamic_cast<const Enemies::AddTargetingEffect*>(effect); targeting && enemy && targeting->showIndicator) {
            rigTelegraph = rigTelegraph || !targeting->isPooled;
            pooledTelegraph = pooledTelegraph || targeting->isPooled;
        }
    }
};

class ShippedDataUsageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Assets::Reset();
        Enemies::Effects::RegisterEnemyEffectKinds();
    }
    void TearDown() override { Engine::Assets::Reset(); }
};

// A kind the code offers that no class skill, modification, card or enemy move names is code
// the player never meets: the check fails until the data uses it or it is excused above.
TEST_F(ShippedDataUsageTest, EveryEffectAndTargetingKindIsNamedByAShippedSkillOrMove) {
    const ShippedUsage used;
    struct Registry {
        const char* what;
        std::vector<std::string> kinds;
        // Refers to a set inside the local ShippedUsage, which is declared first and so outlives
        // the registries.
        const std::set<std::string>& used;
    };
    const Registry registries[] = {
        {"effect", AbilityFactory::AbilityEffectKinds(), used.effects},
        {"targeting strategy", AbilityFactory::TargetingStrategyKinds(), used.strategies},
    };
    for (const Registry& registry : registries) {
        // With an empty registry the loop below would check nothing and pass.
        EXPECT_FALSE(registry.kinds.empty()) << registry.what;
        for (const std::string& kind : registry.kinds) {
            const bool excused = kUnusedOnPurpose.contains(kind);
            if (excused)
                EXPECT_FALSE(registry.used.contains(kind)) << "the " << registry.what << " " << kind << " is used now: drop its excuse";
            else
                EXPECT_TRUE(registry.used.contains(kind)) << "no shipped skill or enemy move uses the " << registry.what << " " << kind;
        }
    }
    for (const auto& [kind, reason] : kUnusedOnPurpose) EXPECT_FALSE(reason.empty()) << kind;
}

TEST_F(ShippedDataUsageTest, EveryModificationAndUpgradeTypeIsOfferedToSomeClass) {
    const ShippedUsage used;
    // Counts from 1, so the value 0 is not asked of the data. The upper end comes from the
    // constant for the last type: a type placed beyond it is not checked until the constant moves
    // along. The upgrade types below follow the same rule.
    for (int t = 1; t <= static_cast<int>(Player::kLastSkillModificationType); ++t) {
        if (kModificationsUnusedOnPurpose.contains(static_cast<Player::SkillModificationType>(t)))
            EXPECT_FALSE(used.modificationTypes.contains(t)) << "modification type " << t << " is used now: drop its excuse";
        else
            EXPECT_TRUE(used.modificationTypes.contains(t)) << "no class skill offers a modification of type " << t;
    }
    for (int t = 1; t <= static_cast<int>(Player::kLastSkillUpgradeType); ++t)
        EXPECT_TRUE(used.upgradeTypes.contains(t)) << "no class skill offers an upgrade card of type " << t;
}

// Behaviours that are switches on kinds and abilities rather than kinds of their own.
TEST_F(ShippedDataUsageTest, TheRosterTurnsOnEveryEnemyBehaviour) {
    const ShippedUsage used;
    const std::pair<const char*, bool> behaviours[] = {
        {"an enemy that faces eight ways", used.eightDirections},
        {"a move that keeps its distance", used.spacing},
        {"a telegraph drawn by the enemy's own rig", used.rigTelegraph},
        {"a pooled telegraph", used.pooledTelegraph},
    };
    for (const auto& [what, on] : behaviours) EXPECT_TRUE(on) << "no shipped enemy has " << what;
}

// A move that weighs nothing and has no situation to add weight is never drawn beside others:
// the roster would carry it for nothing.
TEST_F(ShippedDataUsageTest, EveryMoveOfASetCanBeDrawn) {
    for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO")) {
        auto kind = Enemies::LoadEnemyKind(address);
        ASSERT_TRUE(kind) << address;
        for (const auto& phase : kind->phases) {
            if (phase->moveSet.size() < 2) continue;
            for (const auto& move : phase->moveSet) {
                // Moves kept out of the normal choice are not judged by their weight.
                if (!move->DrawnInNormalChoice()) continue;
                // A positive weight at either level is enough: a move that weighs 0 at its unlock
                // level and 2 at its cap passes.
                const bool weighs = move->Weight(move->capMoveLevel, false) > 0.f || move->Weight(move->unlockMoveLevel, false) > 0.f;
                // Both halves are needed, since a situation with a utility value of 0 adds no
                // weight, and a value without a situation has nothing to bring it in.
                const bool situational = move->moveUtilityType != Abilities::MoveUtilityType::None && move->utilityValue > 0.f;
                EXPECT_TRUE(weighs || situational) << address << " " << move->ability->abilityName;
            }
        }
    }
}

}  // namespace
}  // namespace Duskreach::Foundation

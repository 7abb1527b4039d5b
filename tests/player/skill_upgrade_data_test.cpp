// The designer data of skill upgrades: every class skill can draw a full offer and has a full
// set of modification cards, and the malus table answers every card.
#include "abilities/effect_interfaces.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "combat/buff_parameters.h"
#include "engine/assets/assets.h"
#include "player/character_skill_so.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Player {
namespace {

// Loads every class skill and holds its cards against what an offer needs. The ASSERT checks guard
// the lines after them and end the whole test at the first miss, while the EXPECT checks go on, so
// one run can list several gaps.
TEST(SkillUpgradeDataTest, EveryClassSkillMeetsTheOfferLimits) {
    auto malus = Engine::Assets::Load("Skills/UpgradeMalus").As<SkillUpgradeMalusSO>();
    ASSERT_NE(malus, nullptr);
    const auto addresses = Engine::Assets::AddressesOfType("CharacterSkillSO");
    // With no addresses the loops here and in the test below would check nothing and pass, so an
    // empty list must fail.
    ASSERT_FALSE(addresses.empty());
    for (const std::string& address : addresses) {
        auto skill = Engine::Assets::Load(address).As<CharacterSkillSO>();
        ASSERT_NE(skill, nullptr) << address;
        std::set<SkillUpgradeType> types;
        for (const auto& card : skill->skillUpgrades) {
            ASSERT_NE(card->rarity, Gear::Rarity::None) << address;
            types.insert(card->type);
            // Asked once per card with its own rarity and type, so a gap in the malus table shows
            // up with the skill that would run into it.
            EXPECT_NE(malus->GetRandomMalus(card->rarity, card->type), nullptr) << address;
        }
        // Counts distinct types, not cards: ten cards of one type would still fail.
        EXPECT_GE(types.size(), 3u) << address;
        // Exactly five entries are needed before the loop below may index the list with phases 0
        // to 4.
        ASSERT_EQ(skill->modificationChoices.size(), 5u) << address;
        std::set<std::string> ids;
        for (int phase = 0; phase < 5; ++phase) {
            const auto mods = skill->GetPhaseModifications(static_cast<ModificationPhase>(phase));
            // A phase must hold at least as many modifications as it lets the player choose from:
            // with 3 choices, two modifications are too few.
            EXPECT_GE(static_cast<int>(mods.size()), skill->modificationChoices[static_cast<std::size_t>(phase)]) << address << " " << phase;
            // insert reports false for an ID already in the set. The set spans all five phases of
            // a skill, so the same ID in two phases fails too, while another skill starts with a
            // new set.
            for (const SkillModificationSO* m : mods) EXPECT_TRUE(ids.insert(m->modificationID).second) << address;
        }
    }
}

// The abilities a modification of the skill may change: the base and its recast phases.
std::vector<const Abilities::Ability*> AbilitiesOf(const CharacterSkillSO& skill) {
    std::vector<const Abilities::Ability*> out{skill.baseAbility.get()};
    for (const auto& phase : skill.skillPhases) out.push_back(phase.ability.get());
    return out;
}

// Tells whether a step of the skill accepts an upgrade with payload T under the given key. Both
// must fit: an effect with the right key but another payload type does not implement
// IEffectUpgradeable for T, and the cast gives null.
template <class T>
bool SomeStepTakes(const CharacterSkillSO& skill, const std::string& key) {
    // A phase may have no ability. An empty list then stands in for its effects, and the search
    // goes on with the next phase.
    for (const Abilities::Ability* ability : AbilitiesOf(skill))
        for (const auto& effect : ability ? ability->abilityEffects : std::vector<Abilities::Ability::Effect>{})
            if (auto* target = dynamic_cast<const Abilities::AbilityEffects::IEffectUpgradeable<T>*>(effect.get()))
                if (target->Upgradable() == key) return true;
    return false;
}

// A modification whose payload did not read, or whose key names no step of its skill, is
// offered and paid for and then changes nothing.
TEST(SkillUpgradeDataTest, EveryModificationCarriesWhatItsTypeNeedsAndReachesItsSkill) {
    using Type = SkillModificationType;
    for (const std::string& address : Engine::Assets::AddressesOfType("CharacterSkillSO")) {
        auto skill = Engine::Assets::Load(address).As<CharacterSkillSO>();
        ASSERT_NE(skill, nullptr) << address;
        std::vector<const SkillModificationSO*> mods;
        // Null entries are kept on purpose, so that the check in the loop below reports them.
        for (const auto& m : skill->skillModifications) mods.push_back(m.get());
        // A card without a modification is valid and is left out, unlike a null entry in the
        // skill's own list.
        for (const auto& card : skill->skillUpgrades)
            if (const SkillModificationSO* m = card->GetModification()) mods.push_back(m);
        for (const SkillModificationSO* m : mods) {
            ASSERT_NE(m, nullptr) << address;
            // Adds the modification's name to each failure in this pass, since the checks in the
            // switch do not print it themselves.
            SCOPED_TRACE(m->name);
            switch (m->type) {
                case Type::ModifyAbility: EXPECT_NE(m->ability, nullptr); break;
                case Type::AddEffects: EXPECT_FALSE(m->abilityEffects.empty()); break;
                case Type::SwapTargeting: EXPECT_NE(m->targetingStrategy, nullptr); break;
                // One of the two is enough, and negative values pass as well: only a change of 0
                // in both would do nothing.
                case Type::ModifyRange: EXPECT_TRUE(m->rangeIncrease != 0.f || m->widthIncrease != 0.f); break;
                case Type::AddInstances:
                    EXPECT_GT(m->instancesToAdd, 0);
                    // The check looks at the base ability alone, not at the recast phases.
                    EXPECT_NE(dynamic_cast<const Abilities::Targeting::DirectionSpreadTargeted*>(skill->baseAbility->targetingStrategy.get()), nullptr)
                        << "only a spread of shots takes more of them";
                    break;
                case Type::SwapEffect: {
                    auto* swapper = dynamic_cast<const Abilities::AbilityEffects::IEffectSwappable*>(m->swapper.get());
                    // Has to stop the test here, because the swapper is dereferenced in the lines
                    // below.
                    ASSERT_NE(swapper, nullptr);
                    bool matched = false;
                    // A swap fits when one effect of the base ability reports the same Swappable
                    // value. Effects of the recast phases do not count, unlike for the upgrades
                    // below, which search those too.
                    for (const auto& effect : skill->baseAbility->abilityEffects)
                        if (auto* own = dynamic_cast<const Abilities::AbilityEffects::IEffectSwappable*>(effect.get()))
                            matched = matched || own->Swappable() == swapper->Swappable();
                    EXPECT_TRUE(matched) << "no step of the skill swaps for " << swapper->Swappable();
                    break;
                }
                case Type::UpgradeDamageEffect:
                    ASSERT_NE(m->damageUpgrade, nullptr);
                    EXPECT_TRUE(SomeStepTakes<Abilities::DamageSkillData>(*skill, m->upgradable)) << m->upgradable;
                    break;
                case Type::UpgradeBuffEffect:
                    ASSERT_NE(m->buffUpgrade, nullptr);
                    EXPECT_TRUE(SomeStepTakes<Combat::BuffParameters>(*skill, m->upgradable)) << m->upgradable;
                    break;
                // Cost and value upgrades are both looked up as float, so here only the key
                // decides which step they reach.
                case Type::UpgradeCostEffect:
                    EXPECT_GT(m->costUpgrade, 0.f);
                    EXPECT_TRUE(SomeStepTakes<float>(*skill, m->upgradable)) << m->upgradable;
                    break;
                case Type::UpgradeValueEffect:
                    EXPECT_GT(m->valueUpgrade, 0.f);
                    EXPECT_TRUE(SomeStepTakes<float>(*skill, m->upgradable)) << m->upgradable;
                    break;
                case Type::UpgradeBasicAttack: EXPECT_FALSE(m->comboUpgrade.empty()); break;
                case Type::AddAbilityPhase: EXPECT_NE(m->skillPhase, nullptr); break;
                // Types not listed above pass without a check of their payload; a new type that
                // needs data should get a case of its own.
                default: break;
            }
        }
    }
}

}  // namespace
}  // namespace Duskreach::Player

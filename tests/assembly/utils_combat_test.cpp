/*
 * Checks the combat helpers reached through Dungeon::Utils, from plain functions on values to the
 * arming of a hitbox. The first tests pass in small hand-made stats, elements and effects and
 * compare the results. The damage source tests need a world in which the run's GameManager points
 * to a character, because the skill upgrades are found through that character and not through the
 * caster argument. The last test asks about a pooled object while no pool manager exists.
 */
#include "dungeon/utils.h"
#include "foundation/shared/utils.h"

#include "combat/damage_skill_data.h"
#include "combat/impact_effect_so.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "foundation/shared/damage_type.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/stat_change.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "foundation/pools/pool_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// The whole chain of Utils, down from the rooms.
using Utils = Dungeon::Utils;

using Combat::Stats;
using Combat::StatBoost;

// ATK appears twice in the first list and gives 5 + 1 = 6, DEF is in both lists and gives 2 + 3 =
// 5, and CRIT is new in the second list, so it comes last. Duplicates are thus summed within a
// list as well as across the two.
TEST(UtilsCombatTest, MergeStatBoostsSumsPerStatInOrderOfFirstAppearance) {
    const std::vector<StatBoost> merged{{Stats::ATK, 5.f}, {Stats::DEF, 2.f}, {Stats::ATK, 1.f}};
    const std::vector<StatBoost> merger{{Stats::DEF, 3.f}, {Stats::CRIT, 1.f}};
    const auto out = Utils::MergeStatBoosts(merged, merger);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].stat, Stats::ATK);
    EXPECT_FLOAT_EQ(out[0].boostValue, 6.f);
    EXPECT_EQ(out[1].stat, Stats::DEF);
    EXPECT_FLOAT_EQ(out[1].boostValue, 5.f);
    EXPECT_EQ(out[2].stat, Stats::CRIT);
    EXPECT_EQ(merged.size(), 3u) << "inputs unchanged";
}

// The effects are told apart by address alone, so empty objects are enough. Both a null element
// and a default-built one must fall back to the default effect, which lets callers pass the result
// of GetElement on without a null check.
TEST(UtilsCombatTest, ElementsComeFromTheSharedSetAndPickTheirImpactEffect) {
    const Combat::Element* ignis = Utils::GetElement(Combat::ElementType::Ignis);
    ASSERT_NE(ignis, nullptr);
    EXPECT_EQ(ignis->elementType, Combat::ElementType::Ignis);
    EXPECT_EQ(Utils::GetElement(Combat::ElementType::None), nullptr);

    Abilities::ImpactEffectSO def, aqua, fire, earth, wind;
    EXPECT_EQ(Utils::SelectImpactEffect(nullptr, &def, &aqua, &fire, &earth, &wind), &def);
    EXPECT_EQ(Utils::SelectImpactEffect(ignis, &def, &aqua, &fire, &earth, &wind), &fire);
    EXPECT_EQ(Utils::SelectImpactEffect(Utils::GetElement(Combat::ElementType::Aqua), &def, &aqua, &fire, &earth, &wind), &aqua);
    Combat::Element none;
    EXPECT_EQ(Utils::SelectImpactEffect(&none, &def, &aqua, &fire, &earth, &wind), &def);
}

TEST(UtilsCombatTest, AdaptiveDamageFollowsTheStrongerPowerAndTiesGoMagical) {
    // Builds a progression with a single level, so the tests below can only ask for level 1.
    auto table = [](float atk, float mag) {
        Combat::EntityStatsProgressionSO p;
        Combat::ProgressionStatSO a, m;
        a.stat = Stats::ATK;
        a.levels = {atk};
        m.stat = Stats::MAG;
        m.levels = {mag};
        p.progressionStats = {a, m};
        return p;
    };
    // The three tables differ only in ATK, 10, 11 and 9 against a MAG of 10, which puts the cases
    // right on and beside the tie. They are declared before the world and so outlive the component
    // that receives their addresses.
    const Combat::EntityStatsProgressionSO even = table(10.f, 10.f), strong = table(11.f, 10.f), wise = table(9.f, 10.f);
    Engine::World world;
    Combat::EntityStats& stats = world.CreateObject("e").AddComponent<Combat::EntityStats>();
    stats.InitializeEntityStats(&even, 1);
    EXPECT_EQ(Utils::AdaptiveDamage(stats), Combat::DamageType::Magical);
    stats.InitializeEntityStats(&strong, 1);
    EXPECT_EQ(Utils::AdaptiveDamage(stats), Combat::DamageType::Physical);
    stats.InitializeEntityStats(&wise, 1);
    EXPECT_EQ(Utils::AdaptiveDamage(stats), Combat::DamageType::Magical);
}

class UtilsDamageSourceTest : public ::testing::Test {
protected:
    // The skill manager, the stats and the character sit on one object, and run->character links
    // the run to it. The skill is given a value for each property that the hitbox is later checked
    // for, with slot B as the key to its upgrade.
    void SetUp() override {
        GameManager::InitializeOnLoad();
        Engine::Object& player = world.CreateObject("player");
        book = &player.AddComponent<Player::CharacterSkillManager>();
        caster = &player.AddComponent<Combat::EntityStats>();
        run = &world.CreateObject("run").AddComponent<GameManager>();
        run->character = &player.AddComponent<Player::Character>();
        source = &world.CreateObject("hitbox").AddComponent<Combat::DamageSource>();

        skill.skillAction = Player::SkillAction::B;
        skill.isAoe = true;
        skill.impactEffect = &impact;
        skill.passiveCategory = Player::PassiveCategory::Lifeline;
        skill.elementType = Combat::ElementType::Ignis;
        skill.damageParameters.baseDamage = 10.f;
        skill.damageParameters.multiplier = 1.f;
        auto conditions = std::make_shared<Combat::ConditionParameters>();
        conditions->canStun = true;
        skill.conditionParameters = conditions;
    }
    // This runs while the world and its GameManager still exist, since the fixture's members are
    // destroyed after TearDown.
    void TearDown() override { GameManager::InitializeOnLoad(); }

    // The world owns the objects behind the pointers below, so they stay valid for as long as the
    // fixture does.
    Engine::World world;
    Player::CharacterSkillManager* book = nullptr;
    Combat::EntityStats* caster = nullptr;
    GameManager* run = nullptr;
    Combat::DamageSource* source = nullptr;
    Abilities::ImpactEffectSO impact;
    Abilities::DamageSkillData skill;
};

TEST_F(UtilsDamageSourceTest, ArmsTheHitboxWithTheSkillAndItsSlotUpgrade) {
    Player::CharacterSkillUpgrade upgrade;
    upgrade.skillDamageParameters.baseDamage = 5.f;
    upgrade.skillDamageParameters.instanceCritChanceBonus = 20.f;
    // The upgrade is stored under slot B, the same slot as the skill's, so its base damage is
    // added: 10 + 5 = 15. The critical chance bonus of 20 comes from the upgrade alone.
    book->UpgradesOf(Player::SkillAction::B) = upgrade;

    Utils::SetDamageSource(*source, caster, skill);
    EXPECT_EQ(source->damageDealer(), caster);
    EXPECT_FLOAT_EQ(source->damageParameters().baseDamage, 15.f);
    EXPECT_FLOAT_EQ(source->damageParameters().instanceCritChanceBonus, 20.f);
    EXPECT_FLOAT_EQ(skill.damageParameters.baseDamage, 10.f) << "the skill data is left as it is";
    EXPECT_TRUE(source->aoe());
    ASSERT_NE(source->element(), nullptr);
    EXPECT_EQ(source->element()->elementType, Combat::ElementType::Ignis);
    ASSERT_NE(source->conditionParameters(), nullptr);
    EXPECT_TRUE(source->conditionParameters()->canStun);
    EXPECT_EQ(source->skillAction(), Player::SkillAction::B);
    EXPECT_EQ(source->passiveCategory(), Player::PassiveCategory::Lifeline);

    // Another slot's upgrade, or no run character, leaves the skill's own damage.
    skill.skillAction = Player::SkillAction::A;
    // The same hitbox is armed again, so the 15 from before must be overwritten. Slot A has no
    // upgrade and gives 10. With slot B back but no run character, the upgrade is still in the
    // book yet cannot be reached, and the result is 10 again.
    Utils::SetDamageSource(*source, caster, skill);
    EXPECT_FLOAT_EQ(source->damageParameters().baseDamage, 10.f);
    skill.skillAction = Player::SkillAction::B;
    run->character = nullptr;
    Utils::SetDamageSource(*source, caster, skill);
    EXPECT_FLOAT_EQ(source->damageParameters().baseDamage, 10.f);
}

// The question must be answered with false when there is no manager to ask, so a caller can put it
// before any pool has been set up.
TEST(UtilsCombatTest, NoPoolManagerMeansNothingIsPreloaded) {
    PoolManager::InitializeOnLoad();
    EXPECT_FALSE(Foundation::IsPooledObjectPreloaded("FeedbackText"));
}

}  // namespace
}  // namespace Duskreach::Foundation

/*
 * Covers the steps of a class's basic attack combo in two ways. The first test walks the stored
 * data from each class to its list of steps and checks numbering, action type and projectile. The
 * others build steps in memory and check which numbers an upgrade adds, that a downgrade reverses
 * it, and that clones and merged conditions leave their sources untouched.
 */
#include "combat/combo_data_so.h"

#include "combat/projectile_data.h"
#include "combat/condition_parameters.h"
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Combat {
namespace {

TEST(ComboDataSOTest, EveryClassNumbersItsStepsFromOneAndEndsOnTheLastComboAttack) {
    for (const char* cls : {"Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"}) {
        const Engine::Asset* details = Engine::Assets::Load(cls).result();
        ASSERT_NE(details, nullptr) << cls;
        const auto addresses = details->data.at("attackCombos").get<std::vector<std::string>>();
        // At least two steps are needed for a combo to hold both a normal attack and a closing
        // one.
        ASSERT_GE(addresses.size(), 2u) << cls;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            auto step = Engine::Assets::Load(addresses[i]).As<ComboDataSO>();
            ASSERT_NE(step, nullptr) << addresses[i];
            // The index in the data counts from one while i counts from zero, so the first address
            // must hold 1.
            EXPECT_EQ(step->comboIndex, static_cast<int>(i + 1)) << addresses[i];
            EXPECT_GT(step->damageParameters.multiplier, 0.f);
            EXPECT_EQ(step->actionType,
                      i + 1 == addresses.size() ? Player::SkillAction::LastComboAttack : Player::SkillAction::NormalAttack);
            if (step->rangedCombo) {
                ASSERT_NE(step->projectile, nullptr) << addresses[i];
                EXPECT_FALSE(step->projectile->GetKey().empty());
            }
        }
    }
}

TEST(ComboDataSOTest, AnUpgradeAddsItsNumbersAndMergesItsConditions) {
    ComboDataSO step;
    step.damageParameters.baseDamage = 10.f;
    step.damageParameters.damageVariance = 0.1f;
    auto stun = std::make_shared<ConditionParameters>();
    stun->canStun = true;
    stun->stunChance = 30.f;
    step.conditionParameters = stun;
    ComboDataSO upgrade;
    upgrade.damageParameters.baseDamage = 4.f;
    upgrade.damageParameters.damageVariance = 0.3f;
    upgrade.damageParameters.instanceCritChanceBonus = 5.f;
    upgrade.projectileRange = 1.f;
    // The upgrade goes into a clone because the source must keep its base damage of 10 while the
    // copy rises to 10 + 4 = 14.
    ComboDataSO copy = step.Clone();
    copy.Upgrade(upgrade);
    EXPECT_FLOAT_EQ(copy.damageParameters.baseDamage, 14.f);
    EXPECT_FLOAT_EQ(copy.damageParameters.instanceCritChanceBonus, 5.f);
    // The upgrade carries a variance of 0.3, but the step keeps its own 0.1 instead of adding up
    // to 0.4.
    EXPECT_FLOAT_EQ(copy.damageParameters.damageVariance, 0.1f);
    EXPECT_FLOAT_EQ(step.damageParameters.baseDamage, 10.f) << "the clone's record is its own";
    // Adds the bundle the step started with to the copy's equal one: 30 + 30 = 60. The source
    // still reading 30 afterwards shows that the sum is not written into it.
    copy.AddConditions(stun);
    EXPECT_NE(copy.conditionParameters, stun) << "merged into a new bundle";
    EXPECT_FLOAT_EQ(copy.conditionParameters->stunChance, 60.f);
    EXPECT_FLOAT_EQ(stun->stunChance, 30.f);
}

TEST(ComboDataSOTest, AnUpgradeAddsTheSevenStepNumbersAndItsDowngradeTakesThemBack) {
    using P = DamageParameters;
    // Variance and the reagent, reaction and HP-share bonuses are not a step's to upgrade.
    const std::pair<DamageNumber, bool> numbers[] = {
        {&P::baseDamage, true},
        {&P::multiplier, true},
        {&P::damageVariance, false},
        {&P::instanceDamageBonus, true},
        {&P::instancePhysicalDamageBonus, true},
        {&P::instanceElementalDamageBonus, true},
        {&P::instanceCritChanceBonus, true},
        {&P::instanceCritDamageBonus, true},
        {&P::instanceReagentDamageBonus, false},
        {&P::instanceReactionDamageBonus, false},
        {&P::instanceHpPercentDamage, false},
    };
    ComboDataSO step;
    ComboDataSO upgrade;
    // Each number gets a different value, 1 to 11 in table order, so an amount added to the wrong
    // field is noticed. The multiplier must become 100 + 2 = 102, while the variance, offered 3,
    // must stay at 100.
    float value = 1.f;
    for (const auto& [number, upgraded] : numbers) {
        step.damageParameters.*number = 100.f;
        upgrade.damageParameters.*number = value++;
    }
    step.Upgrade(upgrade);
    // Starts again at 1 because the loop below recomputes the values in the same order.
    value = 1.f;
    for (const auto& [number, upgraded] : numbers) {
        EXPECT_FLOAT_EQ(step.damageParameters.*number, upgraded ? 100.f + value : 100.f) << "number " << value;
        ++value;
    }
    // Must skip the same fields as Upgrade. If it also took back the variance, that would end at
    // 97 instead of 100.
    step.Downgrade(upgrade);
    for (const auto& [number, upgraded] : numbers) EXPECT_FLOAT_EQ(step.damageParameters.*number, 100.f);
}

}  // namespace
}  // namespace Duskreach::Combat

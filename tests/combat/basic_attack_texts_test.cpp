/*
 * Checks the texts that describe a basic attack step: the short description, the detailed view and
 * the comparison with an original step. The tests vary one plain melee step, and full texts are
 * compared where the layout matters, fragments elsewhere. A step that cannot be found gives an
 * empty text and a logged error.
 */
#include "combat/basic_attack_texts.h"

#include "combat/projectile_data.h"
#include "engine/text/localization.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

// Multiplier and variance are fractions that the texts show as percentages: 1.1 becomes 110% and
// 0.1 becomes 10%. Other bonuses keep their defaults, so tests can switch on just one.
ComboDataSO Melee(int index) {
    ComboDataSO step;
    step.comboIndex = index;
    step.damageParameters.damageType = DamageType::Physical;
    step.damageParameters.baseDamage = 20.f;
    step.damageParameters.multiplier = 1.1f;
    step.damageParameters.damageVariance = 0.1f;
    return step;
}

class BasicAttackTextsTest : public ::testing::Test {
protected:
    // Keeps localization state left by another test from changing the expected words.
    void SetUp() override { Engine::Localization::Reset(); }
};

TEST_F(BasicAttackTextsTest, AMeleeStepDescribesItsTypeBaseMultiplierAndVariance) {
    EXPECT_EQ(ComboDescription(Melee(1)),
              "Combo attack 1\n"
              "Melee\n"
              "Damage type: Physical\n"
              "Base damage: <color=#1E87FF>20</color>\n"
              "Multiplier: <color=#FFB51F>110%</color>\n"
              "Variance: <color=#1E87FF>10%</color>\n"
              "\n");
    EXPECT_EQ(Melee(1).GetDescription(), ComboDescription(Melee(1)));
}

// The range is shown times 100, so 8 reads as 800. A projectile counts as piercing when it is not
// destroyed on impact.
TEST_F(BasicAttackTextsTest, ARangedStepShowsItsRangeAndWhetherItsShotsPierce) {
    ComboDataSO shot = Melee(2);
    shot.rangedCombo = true;
    shot.projectileRange = 8.f;
    auto piercing = std::make_shared<Abilities::ProjectileData>();
    piercing->destroyOnImpact = false;
    shot.projectile = piercing;
    const std::string text = ComboDescription(shot);
    EXPECT_NE(text.find("(Ranged <color=#47FF88>800</color>)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Piercing projectile\n"), std::string::npos) << text;
}

TEST_F(BasicAttackTextsTest, DetailsAddTheBonusesThatAreNotZeroAndUpgradesShowTheDifferences) {
    std::map<int, ComboDataSO> steps{{1, Melee(1)}};
    // This bonus is already in percent points, unlike the multiplier, so 15 is printed as 15%.
    steps[1].damageParameters.instanceCritChanceBonus = 15.f;
    const std::string details = ComboDataDetails(steps, 1);
    EXPECT_NE(details.find("Critical chance: <color=#FFB51F>15%</color>\n\n"), std::string::npos) << details;
    EXPECT_EQ(details.find("Critical damage"), std::string::npos);

    const ComboDataSO base = Melee(1);
    // Comparing equal steps shows which lines stay at zero difference: base damage, multiplier and
    // variance are printed without a plus sign, while the critical lines drop out.
    std::map<int, ComboDataSO> same{{1, Melee(1)}};
    EXPECT_EQ(ComboUpgrades(same, {&base}, 1),
              "Combo attack 1 change\n"
              "Melee\n"
              "\n"
              "Damage type: Physical\n"
              "Base damage change: <color=#1E87FF>0</color>\n"
              "Multiplier change: <color=#FFB51F>0.0%</color>\n"
              "Variance change: <color=#1E87FF>0.0%</color>\n"
              "\n");
    const std::string upgraded = ComboUpgrades(steps, {&base}, 1);
    EXPECT_NE(upgraded.find("Critical chance change: <color=#FFB51F>+15.0%</color>\n"), std::string::npos) << upgraded;

    // Has to exist before the failing lookups to record their errors. The first misses the
    // requested step, the second finds the step but no original to compare it with.
    Testing::LogCapture log;
    EXPECT_EQ(ComboDataDetails(steps, 3), "");
    EXPECT_EQ(ComboUpgrades(steps, {}, 1), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Combo with index 3 not found"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Original combo with index 1 not found"));
}

}  // namespace
}  // namespace Duskreach::Combat

/*
 * Pins the damage formula to worked numbers, either through a whole CalculateDamage call or
 * through one of its partial steps. A hit starts from base damage plus ATK, is mitigated and
 * raised to a power, then scaled by multiplier, level gap and bonuses, with a possible critical
 * factor on top; a share of the target's HP is added. Player and enemy casters differ in the
 * power, in chain bonuses and in reaction mastery. The last tests check how damage parameters are
 * added, taken off and described.
 */
#include "combat/damage_calculator.h"

#include "combat/action_chain_manager.h"
#include "engine/core/random.h"
#include "foundation/shared/utils.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;
using Testing::MakeLevelTable;

class DamageCalculatorTest : public ::testing::Test {
protected:
    // Caster and target stand at levels 10 and 8 by default, and the gap of two is part of the
    // worked numbers. The flag decides whether the caster counts as the player.
    FightingEntity Caster(bool player, int level = 10) {
        return MakeFightingEntity(world, {.table = &casterTable, .level = level, .playerTag = player, .name = "Caster"});
    }
    FightingEntity Target(int level = 8) { return MakeFightingEntity(world, {.table = &targetTable, .level = level, .name = "Target"}); }
    // Sets no variance and no critical bonus, so repeated calls give the same hit and tests can
    // compare results directly.
    static DamageParameters Physical() {
        DamageParameters p;
        p.damageType = DamageType::Physical;
        p.baseDamage = 20.f;
        p.multiplier = 1.5f;
        return p;
    }

    Engine::World world;
    EntityStatsProgressionSO casterTable = MakeLevelTable({{Stats::ATK, {100}}, {Stats::DMG_BONUS, {10}}, {Stats::PHYS_DMG_BONUS, {5}}});
    // The reductions are taken off the caster's bonuses: 10 + 5 - 3 - 2 leaves 10 points, the 0.1
    // used in the worked example.
    EntityStatsProgressionSO targetTable = MakeLevelTable(
        {{Stats::HP, {1000}}, {Stats::DEF, {50}}, {Stats::DMG_REDUCTION, {3}}, {Stats::PHYS_DMG_REDUCTION, {2}}});
};

TEST_F(DamageCalculatorTest, WorkedExampleForThePlayerAndTheSameHitFromAnEnemy) {
    FightingEntity target = Target();
    // M = 0.49438, (M × 120)^1.18 = 123.7165, L = 1.02, bonus 0.1: raw 208.215.
    FightingEntity player = Caster(true);
    DamageResult r = DamageCalculator::CalculateDamage(Physical(), player.stats, target.stats);
    EXPECT_EQ(r.damageAmount, 208);
    EXPECT_EQ(r.damageType, DamageType::Physical);
    EXPECT_FALSE(r.isCritical);
    EXPECT_EQ(r.caster, player.stats);
    EXPECT_EQ(r.target, target.stats);

    FightingEntity enemy = Caster(false);
    // The enemy shares the mitigation: 135 stands for the target's DEF of 50 and 16 × 2 for the
    // level gap. The 120 is base damage 20 plus ATK 100, and 1.53 is the multiplier 1.5 times the
    // level factor 1.02. Only the power changes, from 1.18 to 1.12.
    const double m = 1.0 - 135.0 / (100.0 + 135.0 + 16.0 * 2.0);
    const auto expected = static_cast<int>(std::nearbyint(1.1 * 1.53 * std::pow(m * 120.0, 1.12)));
    EXPECT_EQ(DamageCalculator::CalculateDamage(Physical(), enemy.stats, target.stats).damageAmount, expected);
    // Checks the expectation itself against a fixed number, so a slip in the formula above cannot
    // pass unnoticed.
    EXPECT_EQ(expected, 163);
}

TEST_F(DamageCalculatorTest, HpShareRoundsTiesToEvenAndIgnoresTheCaster) {
    FightingEntity caster = Caster(false);
    DamageParameters poison;
    poison.damageType = DamageType::Poison;
    poison.instanceHpPercentDamage = 5.f;
    struct Case { float hp; int hit; };
    // Five percent of 250 is 12.5 and goes down to 12, while 5 % of 270 is 13.5 and goes up to 14:
    // a tie goes to the even neighbour. Rounding halves up would give 13 for the first. The
    // caster's ATK of 100 adds nothing.
    for (Case c : {Case{1000.f, 50}, Case{250.f, 12}, Case{270.f, 14}}) {
        EntityStatsProgressionSO table = MakeLevelTable({{Stats::HP, {c.hp}}});
        FightingEntity target = MakeFightingEntity(world, {.table = &table});
        EXPECT_EQ(DamageCalculator::CalculateDamage(poison, caster.stats, target.stats).damageAmount, c.hit) << c.hp;
    }
}

TEST_F(DamageCalculatorTest, FloorsOfBonusMitigationAndLevelGap) {
    EXPECT_FLOAT_EQ(DamageCalculator::HandleDamageBonus(-150.f, 50.f), -0.88f) << "-200 points leave 12 %";
    // Without the floor a DEF this large would leave less than a thousandth of the hit.
    EXPECT_FLOAT_EQ(DamageCalculator::ComputeMitigation(100.f, 100000.f, 0.f), 0.08f);
    // A gap of +2 gives 1.02, so at a point per level -90 would come to 0.1; the floor holds it at
    // 0.24.
    EXPECT_FLOAT_EQ(DamageCalculator::ComputeLevelGapModifier(-90.f), 0.24f);
    EXPECT_NEAR(DamageCalculator::ComputeMitigation(100.f, 50.f, 2.f), 0.49438f, 1e-5f);
}

TEST_F(DamageCalculatorTest, ReactionMasteryIsCappedForThePlayerOnly) {
    EXPECT_FLOAT_EQ(DamageCalculator::HandleReactionMitigation(50.f, 20.f, true), 0.667f);
    EXPECT_FLOAT_EQ(DamageCalculator::HandleReactionMitigation(50.f, 20.f, false), 0.9375f);
    // The player gets 0.667 here as well as with masteries 50 and 20, while an enemy's value moves
    // with the pair. For an enemy, two masteries of 0 give 0, not an undefined quotient.
    EXPECT_FLOAT_EQ(DamageCalculator::HandleReactionMitigation(0.f, 0.f, true), 0.667f);
    EXPECT_FLOAT_EQ(DamageCalculator::HandleReactionMitigation(0.f, 0.f, false), 0.f);
    EXPECT_FLOAT_EQ(DamageCalculator::HandleReactionMitigation(50.f, -50.f, false), 1.5f) << "a negative target mastery counts as 0";
}

TEST_F(DamageCalculatorTest, CritDrawOnlyWhenThereIsAChance) {
    FightingEntity caster = Caster(false);
    FightingEntity target = Target();
    DamageParameters p = Physical();
    // The variance takes one draw in both passes, so the critical roll is the only difference: one
    // draw at 0 %, two at 100 %.
    p.damageVariance = 0.1f;
    const std::uint32_t seed = 77;
    for (float crit : {0.f, 100.f}) {
        p.instanceCritChanceBonus = crit;
        Engine::Random::InitState(seed);
        DamageResult r = DamageCalculator::CalculateDamage(p, caster.stats, target.stats);
        Engine::RandomGenerator replay(seed);
        for (int draws = crit > 0.f ? 2 : 1; draws > 0; --draws) replay.Value();
        // The next global value matches the replay only if the hit used exactly that many draws.
        // An extra one would shift all later random results under a fixed seed.
        EXPECT_EQ(Engine::Random::value(), replay.Value()) << "draws consumed with CRIT " << crit;
        EXPECT_EQ(r.isCritical, crit > 0.f);
    }
}

TEST_F(DamageCalculatorTest, CritDamageScalesTheHitUnlessNegative) {
    FightingEntity caster = Caster(false);
    FightingEntity target = Target();
    DamageParameters p = Physical();
    const int plain = DamageCalculator::CalculateDamage(p, caster.stats, target.stats).damageAmount;
    p.instanceCritChanceBonus = 100.f;
    p.instanceCritDamageBonus = 50.f;
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, caster.stats, target.stats).damageAmount,
              static_cast<int>(std::nearbyint(1.5 * plain)));
    // A factor of 0.9 would bring the hit down to about 147. The hit still counts as critical, but
    // its damage stays at the plain value.
    p.instanceCritDamageBonus = -10.f;
    DamageResult r = DamageCalculator::CalculateDamage(p, caster.stats, target.stats);
    EXPECT_TRUE(r.isCritical);
    EXPECT_EQ(r.damageAmount, plain);
}

TEST_F(DamageCalculatorTest, ChainsConditionAndContactBonusesRaiseThePlayersHit) {
    FightingEntity target = Target();
    FightingEntity player = Caster(true);
    // Measured before the chain manager exists, so it holds no chain bonus.
    const int plain = DamageCalculator::CalculateDamage(Physical(), player.stats, target.stats).damageAmount;

    Engine::Object& scene = world.CreateObject("Chains");
    ActionChainManager& chains = scene.AddComponent<ActionChainManager>();
    chains.ActionChained(10);
    float ach = 0.f, rch = 0.f;
    DamageCalculator::ComputeChainParam(player.stats, ach, rch);
    EXPECT_FLOAT_EQ(ach, 1.1f);
    EXPECT_FLOAT_EQ(rch, 1.f);
    // The plain value is already rounded, hence the tolerance of 1: 1.1 × 208 is 228.8, while the
    // calculator scales the unrounded hit.
    EXPECT_NEAR(DamageCalculator::CalculateDamage(Physical(), player.stats, target.stats).damageAmount, 1.1 * plain, 1.0);
    FightingEntity enemy = Caster(false);
    DamageCalculator::ComputeChainParam(enemy.stats, ach, rch);
    EXPECT_FLOAT_EQ(ach, 1.f) << "chains raise only the player's hits";

    DamageParameters contact = Physical();
    contact.contactDamage = true;
    enemy.stats->AddPermanentStat(Stats::CONTACT_DAMAGE, 50.f);
    // The contact stat is already on the enemy, but without the flag it does not count. The bonus
    // factor is 1.1 here and 1.1 + 0.5 = 1.6 with the flag, so the hit grows from 163 to about
    // 237.
    const int enemyPlain = DamageCalculator::CalculateDamage(Physical(), enemy.stats, target.stats).damageAmount;
    DamageResult touched = DamageCalculator::CalculateDamage(contact, enemy.stats, target.stats);
    EXPECT_TRUE(touched.contactDamage);
    EXPECT_NEAR(touched.damageAmount, enemyPlain * (1.6 / 1.1), 1.0) << "the bonus factor grows by CONTACT_DAMAGE / 100";

    // Twenty points from the general stat and twenty for Burn alone add up to 0.4. Both need the
    // target to carry the condition, so clearing it below brings the bonus to 0.
    target.conditions->carried = {ConditionType::Burn};
    player.stats->AddPermanentStat(Stats::CONDITION_DMG_BONUS, 20.f);
    player.events->InvokeEnhanceConditionDamageEvent(ConditionType::Burn, 20.f);
    EXPECT_FLOAT_EQ(DamageCalculator::ComputeConditionDamageBonus(player.stats, target.stats), 0.4f);
    target.conditions->carried.clear();
    EXPECT_FLOAT_EQ(DamageCalculator::ComputeConditionDamageBonus(player.stats, target.stats), 0.f);
}

TEST_F(DamageCalculatorTest, DegenerateInputsNeverGiveANegativeOrUndefinedHit) {
    EntityStatsProgressionSO nothing = MakeLevelTable({});
    FightingEntity weak = MakeFightingEntity(world, {.table = &nothing});
    FightingEntity bare = MakeFightingEntity(world, {.table = &nothing});
    DamageParameters p;
    p.multiplier = 1.f;
    // ATK 0 against DEF 0 at equal levels: the mitigation would be 0/0.
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount, 0);
    p.baseDamage = 10.f;
    // With ATK and DEF both at 0 the base damage must pass unmitigated: 10 to the power 1.12 is
    // about 13.2, so the hit is 13.
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount,
              static_cast<int>(std::nearbyint(std::pow(10.0, 1.12))));
    p.damageType = DamageType::Reaction;
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount, 0) << "both masteries 0";
    p.damageType = DamageType::Physical;
    p.multiplier = -1.f;
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount, 0) << "a hit never heals";
    p.multiplier = 1.f;
    // A negative base raised to a fractional power is not a number, so this sum has to be caught
    // before it reaches the rounding.
    p.baseDamage = -50.f;
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount, 0);
    p.damageVariance = 3.f;  // a spread below -100 %
    p.baseDamage = 10.f;
    // The generator is not seeded here, because the bound has to hold for whatever is drawn.
    for (int i = 0; i < 20; ++i) EXPECT_GE(DamageCalculator::CalculateDamage(p, weak.stats, bare.stats).damageAmount, 0);

    Testing::LogCapture logs;
    // A missing caster gives a hit of 0 and an error in the log, not a crash.
    EXPECT_EQ(DamageCalculator::CalculateDamage(p, nullptr, bare.stats).damageAmount, 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "caster"));
}

TEST_F(DamageCalculatorTest, AHugeHitWithAShareOfMaximumHealthStaysAtTheLargestHit) {
    EntityStatsProgressionSO mighty = MakeLevelTable({{Stats::ATK, {1e30f}}});
    FightingEntity giant = MakeFightingEntity(world, {.table = &mighty, .level = 10, .name = "Giant"});
    FightingEntity target = Target();
    DamageParameters p = Physical();
    // The formula part alone already exceeds the int range. Adding 50 to a value already capped at
    // the largest int would overflow, so the cap has to cover the sum of both parts.
    p.instanceHpPercentDamage = 5.f;  // 50 of the target's 1000
    const DamageResult r = DamageCalculator::CalculateDamage(p, giant.stats, target.stats);
    EXPECT_EQ(r.damageAmount, std::numeric_limits<int>::max()) << "saturated, not wrapped";
}

TEST(DamageParametersTest, InjectAndDowngradeAreInverseAndLeaveTypeAndFlags) {
    DamageParameters skill;
    skill.damageType = DamageType::Magical;
    skill.ranged = true;
    skill.baseDamage = 10.f;
    skill.multiplier = 1.f;
    DamageParameters upgrade;
    upgrade.damageType = DamageType::Physical;
    upgrade.baseDamage = 5.f;
    upgrade.multiplier = 0.25f;
    upgrade.instanceCritChanceBonus = 10.f;
    upgrade.instanceHpPercentDamage = 2.f;
    DamageParameters copy = skill.Clone();
    // Inject returns the object it changed, so calls can be chained on the copy. Numbers add up,
    // 10 + 5 and 1 + 0.25, while the damage type stays Magical although the upgrade is Physical.
    copy.Inject(upgrade).AddSkillDamageStat(7.f);
    EXPECT_EQ(copy.damageType, DamageType::Magical);
    EXPECT_TRUE(copy.ranged);
    EXPECT_FLOAT_EQ(copy.baseDamage, 15.f);
    EXPECT_FLOAT_EQ(copy.multiplier, 1.25f);
    EXPECT_FLOAT_EQ(copy.instanceCritChanceBonus, 10.f);
    EXPECT_FLOAT_EQ(copy.instanceDamageBonus, 7.f);
    // Takes off the same amounts that Inject added, which needs the very same upgrade. The HP
    // share goes back to 0 and the base damage to 10.
    copy.Downgrade(upgrade);
    EXPECT_FLOAT_EQ(copy.baseDamage, 10.f);
    EXPECT_FLOAT_EQ(copy.instanceHpPercentDamage, 0.f);
    EXPECT_FLOAT_EQ(skill.baseDamage, 10.f) << "the designer's record is untouched";
}

}  // namespace
}  // namespace Duskreach::Combat

namespace Duskreach::Combat {
namespace {

TEST(DamageParametersTest, DescriptionShowsTheNonZeroBonusesColouredBySign) {
    const auto L = [](const char* key) { return Foundation::Utils::LocalizeString(key, "Table_Stats"); };
    DamageParameters p;
    p.baseDamage = 20.f;
    // Multiplier and variance are fractions and are scaled for display, 1.5 to 150.0 % and 0.1 to
    // 10 %. The critical and damage bonuses are already points and are printed as they are.
    p.multiplier = 1.5f;
    p.damageVariance = 0.1f;
    p.instanceCritChanceBonus = 10.f;
    p.instanceDamageBonus = -5.f;
    // Set to a non-zero value, yet the expected text has no line for it.
    p.instanceReagentDamageBonus = 5.f;
    const std::string expected = "\n-----<color=#FF7C21>" + L("DamageParam") + "</color>-----\n" +
                                 L("BaseDmg") + ": <color=#1E87FF>+20</color>\n" +
                                 L("Multiplier") + ": <color=#FFB51F>+150.0%</color>\n" +
                                 L("Variance") + ": <color=#1E87FF>10%</color>\n" +
                                 L("DmgType") + ": " + L("Physical") + "\n" +
                                 L("CRIT") + ": <color=#FFB51F>+10.0%</color>\n" +
                                 L("DMGBONUS") + ": <color=#D20003>-5.0%</color>\n";
    EXPECT_EQ(p.GetDescription(), expected);
}

}  // namespace
}  // namespace Duskreach::Combat

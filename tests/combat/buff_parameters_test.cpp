/*
 * Checks how buff parameters are merged, described and applied to a character. The first tests
 * work on plain values: cloning, merging durations and shields, and the refund text. The
 * activation tests apply buffs to a player and watch the effects through events and the shield
 * total, then step time past the duration to see them taken back. Whatever an activation added
 * must be undone by exactly its own share.
 */
#include "combat/buff_parameters.h"

#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/utils.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Combat {
namespace {

// Stackable durations give 5 + 3 = 8. If one side is not stackable, the longer one counts, max(5,
// 3) = 5, and the merged buff is no longer stackable either, which affects later merges. Merging
// null changes nothing.
TEST(BuffParametersTest, StackableDurationsAddUpOtherwiseTheLongerCounts) {
    BuffParameters a, b;
    a.buffDuration = 5.f;
    b.buffDuration = 3.f;
    EXPECT_FLOAT_EQ(a.Clone().MergeBuffs(&b).buffDuration, 8.f);
    b.stackableDuration = false;
    BuffParameters merged = a.Clone().MergeBuffs(&b);
    EXPECT_FLOAT_EQ(merged.buffDuration, 5.f);
    EXPECT_FALSE(merged.stackableDuration);
    EXPECT_FLOAT_EQ(a.Clone().MergeBuffs(nullptr).buffDuration, 5.f);
}

// Points add to 20 + 50 = 70 and durations to 6 + 4 = 10, while the health share stays at 10
// because the upgrade has none. An effect that only the upgrade has is carried over. Merging into
// a clone leaves the skill's own parameters untouched.
TEST(BuffParametersTest, MergedShieldsSumTheirPointsShareAndTime) {
    BuffParameters skill, upgrade;
    skill.hasShieldEffect = true;
    skill.shieldFlatValue = 20;
    skill.percentOfHealthShield = 10.f;
    skill.shieldDuration = 6.f;
    upgrade.hasShieldEffect = true;
    upgrade.shieldFlatValue = 50;
    upgrade.shieldDuration = 4.f;
    upgrade.hasBuffEffect = true;
    upgrade.statBoosts = {{Stats::ATK, 5.f}};
    const BuffParameters m = skill.Clone().MergeBuffs(&upgrade);
    EXPECT_EQ(m.shieldFlatValue, 70);
    EXPECT_FLOAT_EQ(m.percentOfHealthShield, 10.f);
    EXPECT_FLOAT_EQ(m.shieldDuration, 10.f);
    EXPECT_TRUE(m.hasBuffEffect);
    EXPECT_EQ(skill.shieldFlatValue, 20) << "the original stays as it was";
    BuffParameters tenPercent;
    tenPercent.percentOfHealthShield = 10.f;
    // Halves go to the even neighbour, so 10 percent of 1005 is 100 and not 101.
    EXPECT_EQ(tenPercent.ShieldPoints(1005), 100) << "100.5 rounds to the even 100";
}

TEST(BuffParametersTest, RefundTextsNameTheSlotOrAllSkills) {
    BuffParameters refund;
    refund.hasRefundCooldown = true;
    refund.cooldownRefundValue = 2.f;
    refund.skill = Player::SkillAction::B;
    // The label is looked up in the same way as the description does it, so the test does not
    // depend on its wording.
    const std::string label = Foundation::Utils::LocalizeString("CDRefund", "Table_Stats");
    EXPECT_EQ(refund.GetDescription(), label + ": <color=#FFB51F>+2.0s</color> B\n");
    // None stands for every skill in this text, not for a missing slot.
    refund.skill = Player::SkillAction::None;
    EXPECT_EQ(refund.GetDescription(),
              label + ": <color=#FFB51F>+2.0s</color> " + Foundation::Utils::LocalizeString("AllSkill", "Table_Stats") + "\n");
}

// Records stat, cooldown and cost events in order, so a test can see both the change and its later
// reversal.
class BuffActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        listening += p.events->OnStatChangeApplied.Subscribe([this](Stats s, float v, float d) { changes.push_back({s, v, d}); });
        listening += p.characterEvents->OnSkillCooldownChanged.Subscribe([this](float v, Player::SkillAction) { cooldowns.push_back(v); });
        listening += p.characterEvents->OnAbilityCostChanged.Subscribe([this](float v, Player::SkillAction) { costs.push_back(v); });
    }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }
    struct Change {
        Stats stat;
        float value;
        float duration;
    };

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    // Declared after world and table because its initializer uses both.
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .player = true});
    std::vector<Change> changes;
    std::vector<float> cooldowns;
    std::vector<float> costs;
    Engine::Connections listening;
};

TEST_F(BuffActivationTest, AClonedSpellVampBuffStillRaisesSpellVamp) {
    BuffParameters vamp;
    vamp.hasLifestealEffect = true;
    vamp.isElementalVamp = true;
    vamp.lifestealValue = 8.f;
    vamp.lifestealDuration = 3.f;
    // Activated through a clone to show that the copy keeps isElementalVamp, the flag that directs
    // the value to SPELL_VAMP.
    vamp.Clone().ActivateEffects(p.character);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].stat, Stats::SPELL_VAMP);
    EXPECT_FLOAT_EQ(changes[0].value, 8.f);
}

// Two activations of the same object each announce +20 and later their own -20, so the sum returns
// to zero. The character is killed before the second is over, so the reversal must not depend on
// it being alive.
TEST_F(BuffActivationTest, TimedCutsAreRevertedEvenWhenTheCharacterDiedMeanwhile) {
    BuffParameters cut;
    cut.hasCooldownReduction = true;
    cut.cooldownReductionValue = 20.f;
    cut.hasMpCostReduction = true;
    cut.mpCostReductionValue = 10.f;
    cut.buffDuration = 1.f;
    cut.ActivateEffects(p.character);
    cut.ActivateEffects(p.character);
    p.health->KillEntity();
    Seconds(1.1f);
    EXPECT_EQ(cooldowns, (std::vector<float>{20.f, 20.f, -20.f, -20.f})) << "each activation restores its own cut";
    EXPECT_EQ(costs, (std::vector<float>{10.f, 10.f, -10.f, -10.f}));
}

// The shield starts at 30, loses 25 to the hit and gains 20 from elsewhere, making 25. On expiry
// only the 5 still belonging to the buff go. Taking back the full 30 would also wipe out the other
// shield.
TEST_F(BuffActivationTest, AShieldTakesBackOnlyWhatIsLeftOfItsOwnPoints) {
    BuffParameters shield;
    shield.hasShieldEffect = true;
    shield.shieldFlatValue = 30;
    shield.shieldDuration = 1.f;
    shield.ActivateEffects(p.character);
    EXPECT_EQ(p.health->GetCurrentShield(), 30);
    p.health->TakeDamage(DamageResult(nullptr, p.stats, 25, DamageType::Physical, false, false, false));
    EXPECT_EQ(p.health->GetCurrentShield(), 5);
    p.events->InvokeShieldRaisedEvent(20);  // another source's shield
    Seconds(1.1f);
    EXPECT_EQ(p.health->GetCurrentShield(), 20) << "the 5 left of the buff's shield go, the other 20 stay";
}

}  // namespace
}  // namespace Duskreach::Combat

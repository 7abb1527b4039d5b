// BruteForce, ForceOfNature and BloodEnd: the bonuses on the combo, the stacks of basic attacks
// and the execution by the last combo hit.
#include "set_effects/blood_end.h"
#include "set_effects/brute_force.h"
#include "set_effects/force_of_nature.h"

#include "combat/combat_entity.h"
#include "combat/combo_data_so.h"
#include "combat/entity_stats.h"
#include "combat/enemy_tier.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::Stats;
using Player::SkillAction;

// Looks the effect's component up on the player object or below it, where ExecutePassiveAbility
// has installed it. The result is null when there is none, so the tests assert the pointer before
// they use it.
template <class C>
C* Installed(Testing::SetEffectRig& f) {
    return f.rig.object->GetComponentInChildren<C>();
}

// Reads the combo steps as the combat entity holds them at this moment, in the order of its
// container. The tests compare the whole list, so {10, 13} means step 1 at 10 and step 2 at 13.
std::vector<float> Bonuses(Testing::SetEffectRig& f) {
    std::vector<float> out;
    for (const auto& [index, step] : f.rig.character->combatEntity->GetComboData()) out.push_back(step.damageParameters.instanceDamageBonus);
    return out;
}

TEST(BasicAttackSetEffectsTest, BruteForceAddsItsLowHpBonusOnceOnCrossingAndGivesTheStepsBackOnRemoval) {
    Testing::SetEffectRig f;
    Combat::ComboDataSO one, two;
    one.comboIndex = 1;
    two.comboIndex = 2;
    // Step 2 starts at 3 to show that the effect adds to a bonus instead of replacing it: 3 + 10 =
    // 13, and the 3 must still be there after the removal.
    two.damageParameters.instanceDamageBonus = 3.f;
    f.rig.character->combatEntity->InitializeCombatEntity({&one, &two}, 1.f, 1.f, 0.3f);
    GearSetBruteForce asset;
    asset.normalAttackUpgradePercent = 10.f;
    asset.healthPercentThreshold = 40.f;
    asset.additionalUpgradePercent = 15.f;
    // Already low when it is put on: the low bonus waits for the next change.
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* brute = Installed<GearBruteForceComponent>(f);
    ASSERT_NE(brute, nullptr);
    EXPECT_EQ(Bonuses(f), (std::vector<float>{10.f, 13.f}));
    struct Step {
        float hp;
        std::vector<float> bonuses;
    };
    // HP arrives as a fraction while the threshold is set in percent. 0.4 is exactly 40 % and
    // already counts as low: 10 + 15 = 25 and 3 + 10 + 15 = 28. At 0.3 nothing is added again, and
    // at 0.41 the 15 is taken back.
    const Step steps[] = {{0.5f, {10.f, 13.f}}, {0.4f, {25.f, 28.f}}, {0.3f, {25.f, 28.f}}, {0.41f, {10.f, 13.f}}, {0.2f, {25.f, 28.f}}};
    for (const Step& s : steps) {
        f.rig.hub().InvokeHpChangedEvent(s.hp, 0);
        EXPECT_EQ(Bonuses(f), s.bonuses) << s.hp;
    }
    // The last reported HP was 0.2, so the removal has both the 10 and the 15 to give back.
    brute->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_EQ(Bonuses(f), (std::vector<float>{0.f, 3.f}));
}

TEST(BasicAttackSetEffectsTest, ForceOfNatureStacksToItsMaximumGrantsLifestealThenLosesEverythingTogether) {
    Testing::SetEffectRig f;
    GearSetForceOfNature asset;
    asset.statBoosts = {{Stats::ATK, 4.f}};
    asset.maxStacks = 3;
    asset.stackDuration = 2.f;
    asset.maxStacksLifesteal = 6.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* force = Installed<GearForceOfNatureComponent>(f);
    ASSERT_NE(force, nullptr);
    float lifesteal = 0.f;
    // Sums the signed changes, so lifesteal that is taken away again brings the total back to
    // zero.
    Engine::Connection c = f.rig.hub().OnPermanentStatAdded.Subscribe([&](Stats s, float v) {
        if (s == Stats::LIFESTEAL) lifesteal += v;
    });
    Combat::EntityStats& stats = *f.playerStats();
    const float atk = stats.StatValue(Stats::ATK);
    struct Step {
        int stacks;
        float lifesteal;
    };
    // The attacks come 1.5 s apart, inside the 2 s duration, so the stacks live on from one to the
    // next. The fourth finds them at the maximum of 3 and must leave the lifesteal at 6, not raise
    // it to 12.
    for (const Step s : {Step{1, 0.f}, Step{2, 0.f}, Step{3, 6.f}, Step{3, 6.f}}) {
        f.rig.hub().InvokeAutoAttackEvent(1, {}, 1.f, false);
        f.rig.Seconds(1.5f);
        EXPECT_EQ(force->currentStacks(), s.stacks);
        EXPECT_FLOAT_EQ(lifesteal, s.lifesteal) << s.stacks;
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk * (1.f + 0.04f * s.stacks), 1e-3f) << "the fourth attack only refreshes the timer";
    }
    // With the 1.5 s of the last pass this makes 2.1 s without an attack, just past the duration.
    // The stacks drop from 3 to 0 at once, not one by one.
    f.rig.Seconds(0.6f);
    EXPECT_EQ(force->currentStacks(), 0);
    EXPECT_FLOAT_EQ(lifesteal, 0.f);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f);
}

TEST(BasicAttackSetEffectsTest, BloodEndExecutesOnlyLastComboHitsBelowTheThresholdAndHealsTheRoundedShare) {
    Testing::SetEffectRig f;
    auto& low = f.Enemy({1.f, 0.f, 0.f});
    auto& high = f.Enemy({2.f, 0.f, 0.f});
    f.rig.character->health->SetHealth(100);
    f.rig.character->health->SetMaxHealth(310);
    f.BodyOf(low).health->SetHealth(19000);  // 19 % of 100000
    f.BodyOf(low).health->SetMaxHealth(100000);
    f.BodyOf(high).health->SetHealth(20000);  // 20 %: not below
    f.BodyOf(high).health->SetMaxHealth(100000);
    GearSetBloodEnd asset;
    asset.enemyHpThreshold = 20.f;
    asset.bossHpThreshold = 5.f;
    asset.hpPercentRegen = 5.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* blood = Installed<GearBloodEndComponent>(f);
    ASSERT_NE(blood, nullptr);
    EXPECT_FLOAT_EQ(blood->ThresholdFor(Enemies::EnemyTier::Tier0), 0.05f) << "a boss at 10 % is spared";
    EXPECT_FLOAT_EQ(blood->ThresholdFor(Enemies::EnemyTier::Tier1), 0.2f);

    f.PlayerHits(low, SkillAction::NormalAttack);
    f.PlayerHits(low, SkillAction::A);
    f.PlayerHits(high, SkillAction::LastComboAttack);
    // Half a second is longer than the delay of an execution, so one started wrongly by the three
    // hits above would have landed before the count is taken.
    f.rig.Seconds(0.5f);
    const std::size_t before = f.hits.size();
    // This adds two entries to the hits: the strike itself, seen at 0.05 s, and the execution,
    // seen at 0.15 s.
    f.PlayerHits(low, SkillAction::LastComboAttack);
    f.rig.Seconds(0.05f);
    EXPECT_EQ(f.hits.size(), before + 1) << "the execution waits a tenth of a second";
    f.rig.Seconds(0.1f);
    ASSERT_EQ(f.hits.size(), before + 2);
    EXPECT_EQ(f.hits.back().enemy, &low);
    EXPECT_TRUE(f.BodyOf(low).health->IsDead());
    EXPECT_FALSE(f.BodyOf(high).health->IsDead());
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 116) << "5 % of 310 is 15.5, taken to 16";
    // The counters hold one execution and the 16 HP it healed.
    EXPECT_EQ(blood->GetPassiveData(), (Gear::GearSetCounters{1, 16, 0, 0}));
}

}  // namespace
}  // namespace Duskreach::SetEffects

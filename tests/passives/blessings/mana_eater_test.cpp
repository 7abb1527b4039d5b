// ManaEater: the drain and its caps, the burst after each of the player's hits and the hits
// that never burst.
#include "passives/blessings/mana_eater_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/mana_eater_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Tests the two halves of ManaEater: a timed drain that turns mana into a damage share, and a
// delayed burst that deals this share of each qualifying hit. Hits are announced through the
// static enemy-damaged event, and the bursts are then read from the rig's recorded hits. The burst
// tests set the drain to 0, so the share stays at minExtraDamage, 50 %.
std::shared_ptr<ManaEaterPassive> Grade(float drain, float perK, float minExtra, float cap) {
    auto p = std::make_shared<ManaEaterPassive>();
    p->passiveName = "ManaEater";
    p->passiveID = "ManaEater-1";
    p->manaDrain = drain;
    p->damagePerKMPDrained = perK;
    p->minExtraDamage = minExtra;
    p->maxMpCap = cap;
    return p;
}

// Mana has to be filled before the grade runs, because the first drain step happens during the
// installation.
ManaEaterComponent& Install(Testing::PassiveRig& f, const ManaEaterPassive& grade, int maxMp = 1000) {
    f.rig.mana().SetMaxMp(maxMp);
    f.rig.mana().SetCurrentMp(maxMp);
    grade.ExecutePassiveAbility(*f.rig.object);
    return *f.rig.object->GetComponentsInChildren<ManaEaterComponent>().front();
}

// Only announces a hit with a result built by hand; the enemy loses no health by it. What it does
// lose is the burst's doing.
void Hit(Testing::PassiveRig& f, Combat::EnemyEntity& enemy, int amount, Combat::DamageType type, PassiveCategory category = PassiveCategory::None) {
    Combat::DamageResult result(f.playerStats(), enemy.entityStats.get(), amount, type, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, result, Combat::ReactionType::None, category, Player::SkillAction::None);
}

TEST(ManaEaterTest, DrainsTenTimesASecondUpToTheCapAndTheShareNeverPassesTwo) {
    Testing::PassiveRig f;
    // 10 % of 1000 MP a step; the total stops at 0.25 x 1000.
    ManaEaterComponent& eater = Install(f, *Grade(10.f, 1000.f, 10.f, 0.25f));
    EXPECT_EQ(eater.totalMpDrained(), 100) << "the first step runs at once";
    EXPECT_EQ(f.rig.mana().GetCurrentMp(), 900);
    // Steps of 100 reach 200 after 0.1 s, and the next is cut to 50 at the cap, so 0.5 s is ample.
    f.rig.Seconds(0.5f);
    EXPECT_EQ(eater.totalMpDrained(), 250);
    EXPECT_FLOAT_EQ(eater.extraDamage(), 2.f) << "0.1 + 0.01 x 250 is capped at 2";
    f.rig.mana().SetMaxMp(2000);
    // The cap is now 0.25 x 2000 = 500, and a step is 10 % of the new maximum.
    f.rig.Seconds(0.15f);
    EXPECT_GT(eater.totalMpDrained(), 250) << "the cap grows with the maximum";
    EXPECT_LE(eater.totalMpDrained(), 500);
}

TEST(ManaEaterTest, EveryPlayerHitButDamageOverTimeAndItsOwnBurstsIsFollowedByABurst) {
    Testing::PassiveRig f;
    Install(f, *Grade(0.f, 0.f, 50.f, 1.f));
    auto& enemy = f.Enemy({});
    const Combat::DamageType never[] = {Combat::DamageType::Poison, Combat::DamageType::Bleed, Combat::DamageType::Decay,
                                        Combat::DamageType::Burn};
    for (Combat::DamageType type : never) Hit(f, enemy, 100, type);
    Hit(f, enemy, 100, Combat::DamageType::Physical, PassiveCategory::ManaEater);
    f.rig.Seconds(0.3f);
    // The rig also records the announced hit, which carries the ManaEater category, so one entry
    // is the count without a burst.
    EXPECT_TRUE(f.HitsOf(PassiveCategory::ManaEater).size() == 1u) << "only the recorded own hit; no burst";

    Hit(f, enemy, 100, Combat::DamageType::Magical, PassiveCategory::ChainQuake);
    f.rig.Frames(3);
    EXPECT_EQ(f.HitsOf(PassiveCategory::ManaEater).size(), 1u) << "the burst waits 0.1 s";
    f.rig.Seconds(0.2f);
    const auto bursts = f.HitsOf(PassiveCategory::ManaEater);
    ASSERT_EQ(bursts.size(), 2u) << "another blessing's hit bursts, the burst itself does not";
    EXPECT_EQ(bursts[1]->result.damageAmount, 50);
    // The burst takes its type from the hit it follows, here Magical.
    EXPECT_EQ(bursts[1]->result.damageType, Combat::DamageType::Magical);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 100000 - 50);
}

TEST(ManaEaterTest, ABurstOfAThousandShowsTheBurstVisualAndNineHundredNinetyNineDoesNot) {
    // Half of 2000 is exactly 1000; half of 1998 is 999, one short.
    for (auto [hit, shown] : {std::pair{2000, 1}, std::pair{1998, 0}}) {
        Testing::PassiveRig f;
        ManaEaterComponent& eater = Install(f, *Grade(0.f, 0.f, 50.f, 1.f));
        Hit(f, f.Enemy({}), hit, Combat::DamageType::Physical);
        f.rig.Seconds(0.2f);
        EXPECT_EQ(eater.bigBursts(), shown) << hit;
    }
}

TEST(ManaEaterTest, AnEnemyThatDiesBeforeTheBurstIsNotStruck) {
    Testing::PassiveRig f;
    Install(f, *Grade(0.f, 0.f, 50.f, 1.f));
    auto& enemy = f.Enemy({});
    Hit(f, enemy, 100, Combat::DamageType::Physical);
    // The kill falls inside the 0.1 s delay, so the target has to be checked when the burst lands
    // and not only when it is scheduled.
    enemy.health->KillEntity();
    f.rig.Seconds(0.2f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::ManaEater).empty());
}

}  // namespace
}  // namespace Duskreach::Passives

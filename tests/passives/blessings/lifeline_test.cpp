// Lifeline: the low hit that raises the shield, the conversion of a shield that lasted, the
// damage reduction that follows any shield, and taking it back when the blessing goes.
#include "passives/blessings/lifeline_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/lifeline_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// Follows Lifeline from the low hit to the recharge. With 1000 maximum health the grade's
// percentages become a trigger at 300 health, a shield of 200, and half of what is left of it
// healed after 3 s, followed by a 10 s cooldown. Hits go through Health::TakeDamage, while the
// conversion and the damage reduction need the rig's time to advance.
std::shared_ptr<LifelinePassive> Grade(int grade = 1) {
    auto p = std::make_shared<LifelinePassive>();
    p->passiveName = "Lifeline";
    p->passiveID = "Lifeline-" + std::to_string(grade);
    p->passiveGrade = grade;
    p->cooldown = 10.f;
    p->shieldDuration = 3.f;
    p->amountToConvertInHealth = 50.f;
    p->activationCondition = 30.f;
    p->shieldPointsPercent = 20.f;
    p->shieldedDamageReduction = 10.f;
    return p;
}

// f comes first because health and enemy are initialised from it. The constructor fills the health
// before it installs the grade.
struct Line {
    Testing::PassiveRig f;
    Combat::Health& health = *f.rig.character->health;
    Testing::EnemyStandIn& enemy = f.Enemy({3.f, 0.f, 0.f});
    LifelineComponent* lifeline = nullptr;

    Line() {
        health.SetMaxHealth(1000);
        health.SetCurrentHp(1000);
        Grade()->ExecutePassiveAbility(*f.rig.object);
        lifeline = f.rig.object->GetComponentsInChildren<LifelineComponent>().front();
    }
    void Hit(int amount) {
        health.TakeDamage(Combat::DamageResult(enemy.entityStats.get(), f.playerStats(), amount, Combat::DamageType::Physical, false, false, false));
    }
    // Reads the stat afresh on each call. The tests compare it with an earlier reading, so the
    // player's base value does not matter.
    float Reduction() const { return f.playerStats()->StatValue(Combat::Stats::DMG_REDUCTION); }
};

TEST(LifelineTest, AHitLeavingExactlyTheConditionRaisesTheShieldAndAHigherOneDoesNot) {
    Line l;
    // Leaves 301 of 1000, one point above the condition.
    l.Hit(699);
    EXPECT_TRUE(l.lifeline->shieldReady());
    EXPECT_EQ(l.health.GetCurrentShield(), 0);
    l.Hit(1);  // 300 of 1000: exactly 30 %
    EXPECT_FALSE(l.lifeline->shieldReady());
    EXPECT_EQ(l.health.GetCurrentShield(), 200);
    EXPECT_EQ(l.lifeline->shieldGranted(), 200);
    l.Hit(10);
    EXPECT_EQ(l.lifeline->shieldGranted(), 200) << "never a second shield while one is up";
}

TEST(LifelineTest, AShieldBrokenEarlyHealsNothingAndOneThatLastsHealsItsShare) {
    Line broken;
    const float before = broken.Reduction();
    broken.Hit(700);
    // The reduction is looked at only after frames have run, not straight after the hit.
    broken.f.rig.Frames(2);
    EXPECT_NEAR(broken.Reduction() - before, 10.f, 1e-3f) << "shielded: damage reduction up";
    broken.Hit(250);
    // The 250 hit broke the shield of 200. Waiting 4 s passes the moment at 3 s when a surviving
    // shield would have been converted.
    broken.f.rig.Seconds(4.f);
    EXPECT_EQ(broken.lifeline->healed(), 0);
    EXPECT_NEAR(broken.Reduction(), before, 1e-3f) << "no shield left, reduction back";

    Line lasting;
    lasting.Hit(700);
    lasting.Hit(50);  // 150 of the shield left
    const int hp = lasting.health.GetCurrentHp();
    lasting.f.rig.Seconds(3.2f);
    EXPECT_EQ(lasting.health.GetCurrentShield(), 0);
    // 50 % of the remaining 150 is 75; the 50 points already lost from the shield earn nothing.
    EXPECT_EQ(lasting.health.GetCurrentHp(), hp + 75);
    EXPECT_EQ(lasting.lifeline->GetPassiveData(), (PassiveProgress{200, 75, 0, 0}));
    // About 0.2 s of the 10 s cooldown has gone, which leaves roughly 0.98.
    EXPECT_NEAR(lasting.lifeline->GetPassiveDisplayablePercent(), 1.f, 0.05f) << "recharging from the conversion";
    lasting.f.rig.Seconds(10.2f);
    EXPECT_TRUE(lasting.lifeline->shieldReady()) << "recharged";
}

TEST(LifelineTest, AShieldUpWhenAGradeIsTakenIsNeverConverted) {
    Line l;
    l.Hit(700);
    // The lifeline pointer is used again below, so a further grade has to update the existing
    // component, not replace it.
    Grade(2)->ExecutePassiveAbility(*l.f.rig.object);
    EXPECT_TRUE(l.lifeline->shieldReady());
    l.f.rig.Seconds(4.f);
    EXPECT_EQ(l.health.GetCurrentShield(), 200) << "stays until broken";
    EXPECT_EQ(l.lifeline->healed(), 0);
    l.Hit(1);
    // The old shield absorbs the 1 point and health stays at 300, which still meets the condition.
    EXPECT_EQ(l.health.GetCurrentShield(), 199 + 200) << "the next low hit raises a new one";
}

TEST(LifelineTest, GoingAwayTakesBackTheDamageReductionItGave) {
    Line l;
    const float before = l.Reduction();
    l.Hit(700);
    l.f.rig.Frames(2);
    ASSERT_TRUE(l.lifeline->damageReductionActive());
    // No frame runs between this and the checks, so the reduction has to be taken back during the
    // disabling itself.
    l.lifeline->SetEnabled(false);
    EXPECT_FALSE(l.lifeline->damageReductionActive());
    EXPECT_NEAR(l.Reduction(), before, 1e-3f);
}

}  // namespace
}  // namespace Duskreach::Passives

// GuardianAngel: the threshold it keeps armed, what holds the player there, and the spacing of
// its activations.
#include "passives/blessings/guardian_angel_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/guardian_angel_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// Checks GuardianAngel through Health itself: hits go in by TakeDamage, and the tests read the
// remaining health, the armed threshold and the activation count. The threshold is the current
// health less the trigger's share of maximum health, and at least 1. The first hit of a window
// fixes it for damageTimeArc, here 2 s. Reaching it holds the health there and, outside the
// cooldown, activates the invincibility.
std::shared_ptr<GuardianAngelPassive> Grade(float trigger, float invincibility = 1.f, float cooldown = 5.f) {
    auto p = std::make_shared<GuardianAngelPassive>();
    p->passiveName = "GuardianAngel";
    p->passiveID = "GuardianAngel-1";
    p->damageTrigger = trigger;
    p->damageTimeArc = 2.f;
    p->invincibilityTime = invincibility;
    p->cooldown = cooldown;
    return p;
}

// The order of the members matters: health and enemy are initialised from f, so f has to be
// declared first.
struct Angel {
    Testing::PassiveRig f;
    Combat::Health& health = *f.rig.character->health;
    Testing::EnemyStandIn& enemy = f.Enemy({3.f, 0.f, 0.f});
    GuardianAngelComponent* angel = nullptr;

    // Health is set before the grade runs, so the first threshold is worked out from 1000 of 1000.
    explicit Angel(const GuardianAngelPassive& grade) {
        health.SetMaxHealth(1000);
        health.SetCurrentHp(1000);
        grade.ExecutePassiveAbility(*f.rig.object);
        angel = f.rig.object->GetComponentsInChildren<GuardianAngelComponent>().front();
    }
    void Hit(int amount) {
        health.TakeDamage(Combat::DamageResult(enemy.entityStats.get(), f.playerStats(), amount, Combat::DamageType::Physical, false, false, false));
    }
};

TEST(GuardianAngelTest, ATriggerOfAHundredOrMoreHoldsALethalHitAtOneHitPoint) {
    for (float trigger : {100.f, 250.f}) {
        Angel a(*Grade(trigger));
        EXPECT_EQ(a.angel->hpTrigger(), 1);
        a.Hit(5000);
        EXPECT_EQ(a.health.GetCurrentHp(), 1) << trigger;
        EXPECT_FALSE(a.health.IsDead());
        EXPECT_EQ(a.angel->activationCount(), 1);
        // No time has passed since the activation, so this hit falls inside the 1 s of
        // invincibility.
        a.Hit(5000);
        EXPECT_EQ(a.health.GetCurrentHp(), 1) << "invincible";
    }
}

TEST(GuardianAngelTest, OneWindowLosesAtMostTheTriggerShareAndTheWindowCountsFromItsFirstHit) {
    Angel a(*Grade(30.f));
    EXPECT_EQ(a.angel->hpTrigger(), 700);
    a.Hit(100);  // opens the window: 900 - 300
    EXPECT_EQ(a.angel->hpTrigger(), 600);
    a.Hit(200);
    // Health goes from 900 to 700, and this hit would take it to 500, below the threshold of 600.
    a.Hit(200);
    EXPECT_EQ(a.health.GetCurrentHp(), 600) << "held at the threshold";
    EXPECT_EQ(a.angel->activationCount(), 1);

    Angel slow(*Grade(30.f));
    for (int i = 0; i < 5; ++i) {
        slow.Hit(150);
        // 2.2 s outlasts the 2 s window. Were the first threshold of 850 - 300 = 550 kept, the
        // fourth hit, down to 400, would be held and counted.
        slow.f.rig.Seconds(2.2f);  // each window closes and re-arms from what is left
    }
    EXPECT_EQ(slow.health.GetCurrentHp(), 250);
    EXPECT_EQ(slow.angel->activationCount(), 0);
}

TEST(GuardianAngelTest, AHitTheShieldTakesWholeNeverActivatesIt) {
    Angel a(*Grade(30.f));
    a.f.rig.character->combatEvents->InvokeShieldRaisedEvent(5000);
    a.Hit(4000);
    EXPECT_EQ(a.health.GetCurrentHp(), 1000);
    EXPECT_EQ(a.angel->activationCount(), 0);
    EXPECT_TRUE(a.health.GuardianAngelArmed());
}

TEST(GuardianAngelTest, TwoActivationsAreAtLeastTheInvincibilityAndTheCooldownApart) {
    Angel a(*Grade(100.f, 1.f, 5.f));
    a.Hit(5000);
    a.health.SetCurrentHp(1000);
    a.f.rig.Seconds(1.1f);
    EXPECT_TRUE(a.angel->onCooldown());
    // More than 4 s left after 1.1 s shows that the 5 s cooldown starts when the invincibility
    // ends, not at the activation.
    EXPECT_GT(a.angel->GetPassiveDisplayable(), 4.f);
    a.f.rig.Seconds(4.f);
    a.Hit(10);
    a.Hit(5000);
    // Held once more by the threshold armed at the activation, but with no invincibility and
    // no count.
    EXPECT_EQ(a.angel->activationCount(), 1);
    a.health.SetCurrentHp(1000);
    a.Hit(5000);
    EXPECT_TRUE(a.health.IsDead()) << "no invincibility inside the cooldown";

    Angel b(*Grade(100.f, 1.f, 5.f));
    b.Hit(5000);
    b.health.SetCurrentHp(1000);
    // 6.2 s covers both the 1 s of invincibility and the 5 s of cooldown after it.
    b.f.rig.Seconds(6.2f);
    b.Hit(10);
    b.Hit(5000);
    EXPECT_EQ(b.angel->activationCount(), 2);
    EXPECT_EQ(b.health.GetCurrentHp(), 1);
}

TEST(GuardianAngelTest, TheRunRecordKeepsTheActivations) {
    Angel a(*Grade(100.f));
    a.Hit(5000);
    EXPECT_EQ(a.angel->GetPassiveData(), (PassiveProgress{1, 0, 0, 0}));
    a.angel->LoadPassiveData(6, 9, 9, 9);
    // The loaded 6 replaces the count of 1, and the nines in the other slots do not reach it.
    EXPECT_EQ(a.angel->activationCount(), 6);
    EXPECT_EQ(a.angel->PassiveIdentifier(), "GuardianAngel");
}

}  // namespace
}  // namespace Duskreach::Passives

// The berserker: attack from missing HP and its HUD slot, bloodburst, and the deathbound mode.
#include "passives/class_passives/berserker_passive_ability.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "combat/condition_damage_handler.h"
#include "passives/class_passives/deathbound.h"
#include "passives/class_passives/forged_in_battle.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::SkillAction;

// Sets up a player of 1000 HP with the berserker's passive and records which HUD slots are shown
// and removed. One ExecutePassiveAbility call supplies both components under test: ForgedInBattle,
// which grants attack and handles bloodburst, and Deathbound, which runs the timed mode. The tests
// change HP or raise events and then read the components, the player's health and stats, and the
// recorded slot names. Bloodburst and the deathbound end shield are upgrades, switched on by game
// events before they are used.
struct BerserkerRig : Testing::PassiveRig {
    BerserkerPassiveAbility asset;
    ForgedInBattle* forged = nullptr;
    Deathbound* deathbound = nullptr;
    std::vector<std::string> shown, removed;
    // Declared after the two vectors, so they are destroyed before the vectors their callbacks
    // write to.
    Engine::Connection s1, s2;

    BerserkerRig() {
        rig.character->health->SetHealth(1000);
        asset.passiveName = "ForgedInBattle";
        asset.atkPerHpPercentLoss = 1.f;
        asset.bloodburstParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 5, .multiplier = 0.2f};
        asset.bloodburstInitialDelay = 0.3f;
        asset.bloodburstInstanceDelay = 0.05f;
        asset.deathboundSlot.passiveName = "Deathbound";
        asset.deathboundSlot.passiveType = PassiveType::Timer;
        asset.hpPercentSet = 0.1f;
        asset.shieldTime = 1.f;
        // Both subscriptions come before the passive is executed, so a slot shown during its
        // set-up would be recorded too.
        s1 = Foundation::GameStaticEvents::OnPassiveDisplay.Subscribe(
            [this](IPassiveDisplayable*, const PassiveAbility* p) { shown.push_back(p->passiveName); });
        s2 = Foundation::GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe([this](const std::string& n) { removed.push_back(n); });
        asset.ExecutePassiveAbility(*rig.object);
        forged = rig.object->GetComponentInChildren<ForgedInBattle>();
        deathbound = rig.object->GetComponentInChildren<Deathbound>();
        rig.Frames(2);
    }
    Combat::Health& health() { return *rig.character->health; }
};

TEST(BerserkerPassiveTest, MissingHpBecomesAttackAndTheSlotShowsOnlyWhileHpIsMissing) {
    BerserkerRig f;
    ASSERT_NE(f.forged, nullptr);
    // Full HP is set twice, because a repeated report of full HP must neither show the slot nor
    // remove one that was never shown.
    f.health().SetCurrentHp(1000);
    f.health().SetCurrentHp(1000);
    EXPECT_TRUE(f.shown.empty()) << "at full HP the slot never shows";
    EXPECT_TRUE(f.removed.empty());

    // 366 of 1000 points are missing, which is 36.6 % and is cut to 36. At 1 % of the 200 base
    // attack for each, that grants 72, for a total of 272.
    f.health().SetCurrentHp(634);
    EXPECT_FLOAT_EQ(f.forged->grantedAtk(), 72.f) << "36 whole percent x 1 % of 200";
    EXPECT_FLOAT_EQ(f.forged->GetPassiveDisplayable(), 36.f);
    EXPECT_FLOAT_EQ(f.playerStats()->StatValue(Combat::Stats::ATK), 272.f);
    // The new grant replaces the old 72 instead of adding to it. Worked out as a fraction, 1 - 0.7
    // can fall just under 0.3 and be cut to 29, so the count starts from the 300 missing points.
    f.health().SetCurrentHp(700);
    EXPECT_FLOAT_EQ(f.forged->grantedAtk(), 60.f) << "30 %, not 29: the whole percent comes from the points";
    EXPECT_EQ(f.shown, std::vector<std::string>{"ForgedInBattle"});

    f.health().SetCurrentHp(1000);
    f.health().SetCurrentHp(1000);
    EXPECT_FLOAT_EQ(f.forged->grantedAtk(), 0.f);
    EXPECT_FLOAT_EQ(f.playerStats()->StatValue(Combat::Stats::ATK), 200.f);
    EXPECT_EQ(f.removed, std::vector<std::string>{"ForgedInBattle"});
    EXPECT_EQ(f.shown.size(), 1u) << "and stays gone while HP stays full";
}

TEST(BerserkerPassiveTest, BloodburstTurnsEveryBleedStackOfASkillAHitIntoABleedHit) {
    BerserkerRig f;
    auto& enemy = f.Enemy({});
    Combat::ConditionDamageHandler* bleed = enemy.object().GetComponent<Combat::ConditionDamageHandler>();
    ASSERT_NE(bleed, nullptr);
    f.bodies.back().events->InvokeConditionAppliedEvent(Combat::ConditionType::Bleed, 10.f, 7.f, {}, f.playerStats());
    ASSERT_EQ(bleed->GetConditionStacks(Combat::ConditionType::Bleed), 7);

    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(bleed->GetConditionStacks(Combat::ConditionType::Bleed), 7) << "locked until the glyph unlocks it";
    Foundation::GameStaticEvents::InvokeGameEvent(ForgedInBattle::bloodburst);
    f.PlayerHits(enemy, SkillAction::B);
    EXPECT_EQ(bleed->GetConditionStacks(Combat::ConditionType::Bleed), 7) << "skill B never bursts";
    // Drops the hits recorded so far, so the count below starts with this burst.
    f.hits.clear();
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(bleed->GetConditionStacks(Combat::ConditionType::Bleed), 0) << "the stacks go at once";
    f.rig.Seconds(0.25f);
    auto bursts = [&] {
        int n = 0;
        // A burst hit is told apart from the skill hit that caused it by its Bleed type and its
        // lack of an action.
        for (const auto& h : f.hits) n += h.action == SkillAction::None && h.result.damageType == Combat::DamageType::Bleed;
        return n;
    };
    EXPECT_EQ(bursts(), 0) << "the first waits the initial delay";
    // With 0.3 seconds to the first hit and 0.05 between hits, the seventh lands at 0.3 + 6 * 0.05
    // = 0.6 seconds, well within this wait.
    f.rig.Seconds(1.f);
    EXPECT_EQ(bursts(), 7);
}

TEST(BerserkerPassiveTest, DeathboundSetsHpAboveItsLevelAndShieldsOnlyWhatItGaveUp) {
    BerserkerRig f;
    ASSERT_NE(f.deathbound, nullptr);
    // Unlocks the shield at the end of the mode, so its absence in the last part is down to HP and
    // not to a missing upgrade.
    Foundation::GameStaticEvents::InvokeGameEvent(Deathbound::onDeathboundEndShield);
    f.rig.hub().InvokeShieldRaisedEvent(50);  // another source's shield
    f.health().SetCurrentHp(800);
    f.rig.events().InvokeDeathboundActivatedEvent(1.f);
    // The level is 10 % of 1000 = 100, and HP is set one point above it.
    EXPECT_EQ(f.health().GetCurrentHp(), 101);
    EXPECT_FALSE(f.health().IsDamageable());
    f.rig.events().InvokeInvincibilityActivatedEvent(5.f);  // ignored during the mode
    EXPECT_NE(std::find(f.shown.begin(), f.shown.end(), "Deathbound"), f.shown.end());
    // The mode lasts 1 second. The 5 seconds of invincibility asked for above would still be
    // running now if they had counted.
    f.rig.Seconds(1.1f);
    EXPECT_TRUE(f.health().IsDamageable()) << "the invincibility raised during the mode was ignored";
    // The loss is measured down to the level of 100, not to the 101 HP actually left.
    EXPECT_EQ(f.health().GetCurrentShield(), 750) << "700 given up (800 - 100) over the other 50";
    EXPECT_NE(std::find(f.removed.begin(), f.removed.end(), "Deathbound"), f.removed.end());
    // Outlasts the end shield's 1 second, and only the 700 it added goes away.
    f.rig.Seconds(1.1f);
    EXPECT_EQ(f.health().GetCurrentShield(), 50) << "the other source's shield stays";

    f.health().SetCurrentHp(50);
    f.rig.events().InvokeDeathboundActivatedEvent(0.5f);
    EXPECT_EQ(f.health().GetCurrentHp(), 101) << "below the level: raised to one above it";
    // 0.7 seconds is past the 0.5 second mode but inside the second an end shield would last, so
    // one would still show here.
    f.rig.Seconds(0.7f);
    EXPECT_EQ(f.health().GetCurrentShield(), 50) << "and nothing given up, no end shield";
}

}  // namespace
}  // namespace Duskreach::Passives

// The last stand's trigger and cooldown, and the phoenix revive's window and push.
#include "talents/revive/arch_guardian_glyph_component.h"
#include "talents/revive/last_stand_glyph_component.h"
#include "talents/revive/phoenix_rebirth_component.h"

#include "../talent_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::Stats;

// Checks talents that act when the player is close to death, revived or guarded. Hits go through
// TakeHit against a player with 1000 health, and the tests watch health, stat changes, conditions
// and recorded pushes. The timed windows are tested from both sides: one hit while the window is
// open, which must be refused, and one after it has closed, which must land. The fixture's
// listener keeps only health regeneration changes, so other stat events do not disturb the counts.
struct ReviveTalents : ::testing::Test {
    Testing::TalentRig t;
    std::vector<float> hpRegen;
    Engine::Connection listening = t.hub().OnStatChangeApplied.Subscribe([this](Stats stat, float change, float) {
        if (stat == Stats::HP_REGEN) hpRegen.push_back(change);
    });
    // Needs an enemy whose object carries the test double, since the component is dereferenced
    // unchecked. The double records each push that it is given.
    Testing::EnemyAIDouble& Brain(Testing::FightingEntity& e) { return *e.object->GetComponent<Testing::EnemyAIDouble>(); }
};

TEST_F(ReviveTalents, LastStandFiresAtTheThresholdOncePerCooldownAndStunsAround) {
    Testing::FightingEntity& near = t.Enemy({1.f, 0.f});
    Testing::FightingEntity& far = t.Enemy({8.f, 0.f});
    int nearStuns = 0, farStuns = 0;
    Engine::Connection a = near.events->OnConditionApplied.Subscribe(
        [&](Combat::ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*) { nearStuns += type == Combat::ConditionType::Stun; });
    // Counts conditions of every type, unlike the listener on the near enemy, so 0 means that
    // nothing at all reached the far one.
    Engine::Connection b = far.events->OnConditionApplied.Subscribe(
        [&](Combat::ConditionType, float, float, Engine::Vec3, Combat::EntityStats*) { ++farStuns; });
    auto& stand = t.Attach<LastStandGlyphComponent>([](LastStandGlyphComponent& c) {
        c.triggerHpPercent = 30.f;
        c.effectDuration = 2.f;
        c.regenerateHp = true;
        c.regenHpPercent = 1.25f;
        c.addAoeStun = true;
        c.aoeStunRadius = 3.f;
        c.stunDuration = 1.f;
        c.effectCooldown = 5.f;
    });
    t.TakeHit(690, &near);
    EXPECT_TRUE(hpRegen.empty()) << "31 % left";
    // Brings health from 310 to exactly 300, so the threshold of 30 % itself already triggers.
    t.TakeHit(10, &near);
    EXPECT_EQ(hpRegen, std::vector<float>{12.f}) << "1.25 % of 1000, truncated";
    EXPECT_EQ(nearStuns, 1);
    EXPECT_EQ(farStuns, 0);
    EXPECT_TRUE(stand.onCooldown);
    t.TakeHit(100, &near);
    EXPECT_EQ(hpRegen.size(), 1u) << "during the cooldown";

    // A fresh rig, because the first talent is in its cooldown and its player is already hurt.
    Testing::TalentRig k;
    k.Attach<LastStandGlyphComponent>([](LastStandGlyphComponent& c) {
        c.triggerHpPercent = 30.f;
        c.regenerateHp = true;
        c.regenHpPercent = 10.f;
    });
    std::vector<float> regen;
    Engine::Connection c = k.hub().OnStatChangeApplied.Subscribe([&](Stats, float change, float) { regen.push_back(change); });
    // Far more than the 1000 health, so health drops through the threshold and to death in one
    // hit. 10 % of 1000 is still granted.
    k.TakeHit(5000);
    EXPECT_EQ(regen, std::vector<float>{100.f}) << "the killing hit counts";
}

TEST_F(ReviveTalents, OnlyAPhoenixReviveStartsTheWindow) {
    auto& phoenix = t.Attach<PhoenixRebirthComponent>([](PhoenixRebirthComponent& c) { c.reviveEffectDuration = 1.f; });
    // The second argument tells a phoenix revive from an ordinary one. With false, neither the
    // window nor the loss of control may begin.
    t.rig.events().InvokeCharacterRevivedEvent(1, false);
    EXPECT_FALSE(phoenix.reviving());
    EXPECT_FALSE(t.rig.character->InputDisabled());
}

TEST_F(ReviveTalents, DuringTheRebirthThePlayerIsUntouchableAndOutOfControlThenTheCrowdIsPushed) {
    Testing::FightingEntity& beside = t.Enemy({1.f, 0.f});
    // Stands exactly on the player, so there is no direction to push it in.
    Testing::FightingEntity& onTop = t.Enemy({0.f, 0.f});
    Testing::FightingEntity& away = t.Enemy({9.f, 0.f});
    Engine::Object& look = t.rig.world.CreateObject("Rebirth");
    look.SetActive(false);
    t.Attach<PhoenixRebirthComponent>([&](PhoenixRebirthComponent& c) {
        c.reviveEffectPrefab = &look;
        c.reviveEffectDuration = 1.f;
        c.reviveHealthRegeneration = 25.f;
        c.repelRadius = 3.f;
        c.repelThrust = 7.f;
        c.repelDuration = 0.5f;
    });
    // Remembered here because the rebirth moves the player to the Default layer and has to restore
    // this one afterwards.
    const int layer = t.rig.object->layer();
    // The player must be dead before the revive, and the dead flag has to clear before the healing
    // counts: 25 % of 1000 is 250.
    t.health().KillEntity();
    t.rig.events().InvokeCharacterRevivedEvent(1, true);
    EXPECT_FALSE(t.health().IsDead());
    EXPECT_EQ(t.health().GetCurrentHp(), 250) << "a quarter of the maximum, counted after the dead flag cleared";
    EXPECT_TRUE(look.activeSelf());
    EXPECT_TRUE(t.rig.character->InputDisabled());
    EXPECT_EQ(t.rig.object->layer(), Engine::LayerMask::NameToLayer("Default"));
    t.TakeHit(100, &beside);
    EXPECT_EQ(t.health().GetCurrentHp(), 250) << "refused";
    // Empty while the window is open, as the push comes only at its end.
    EXPECT_TRUE(Brain(beside).pushes.empty());
    t.rig.Seconds(1.1f);
    EXPECT_FALSE(t.rig.character->InputDisabled());
    EXPECT_EQ(t.rig.object->layer(), layer);
    // Stops the test here on a wrong count, so that the element read below exists.
    ASSERT_EQ(Brain(beside).pushes.size(), 1u);
    EXPECT_EQ(Brain(beside).pushes[0].force, 7.f);
    EXPECT_TRUE(Brain(beside).pushes[0].ignoreImmunity);
    EXPECT_TRUE(Brain(onTop).pushes.empty()) << "no way away from the centre";
    EXPECT_TRUE(Brain(away).pushes.empty());
    t.TakeHit(100, &beside);
    EXPECT_EQ(t.health().GetCurrentHp(), 150);
}

TEST_F(ReviveTalents, TheGuardianWindowRefusesHitsAndItsCooldownOnlyCounts) {
    auto& guardian = t.Attach<ArchGuardianGlyphComponent>([](ArchGuardianGlyphComponent& c) {
        c.archGuardianDuration = 0.5f;
        c.effectCooldown = 2.f;
    });
    // Calls the handler directly in place of the event it answers.
    guardian.CharacterEvents_OnArchGuardianActivated();
    t.TakeHit(100);
    EXPECT_EQ(t.health().GetCurrentHp(), 1000);
    t.rig.Seconds(0.6f);
    // A 2 s cooldown counted from the activation would have 1.4 s left by now. More than 1.5 means
    // that it started when the 0.5 s window closed.
    EXPECT_GT(guardian.GetPassiveDisplayable(), 1.5f);
    guardian.CharacterEvents_OnArchGuardianActivated();
    EXPECT_TRUE(guardian.guarding()) << "the cooldown blocks nothing";
    // The second window is over too, so the hit lands and takes the full 100.
    t.rig.Seconds(0.6f);
    t.TakeHit(100);
    EXPECT_EQ(t.health().GetCurrentHp(), 900);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects

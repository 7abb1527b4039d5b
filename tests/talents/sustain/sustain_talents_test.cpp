// The sustain talents' amounts (each its own rounding), their triggers, and the healing spring.
#include "talents/sustain/element_recover_glyph_component.h"
#include "talents/sustain/enemy_defeated_glyph_component.h"
#include "talents/sustain/healing_spring_component.h"
#include "talents/sustain/regeneration_glyph_component.h"
#include "talents/sustain/spell_vamp_glyph_component.h"

#include "../talent_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::ElementType;
using Foundation::GameStaticEvents;

// Fires each sustain talent's trigger and compares the exact amount recovered, since the talents
// round in different ways. The player has 57 hit points so that percentages leave a fraction.
// Regeneration is read from the stat changes announced on the player's hub, and the other talents
// from current health, which the tests lower first so that a heal is not cut off at the maximum.
struct SustainTalents : ::testing::Test {
    Testing::TalentRig t{57};
    std::vector<float> regen;
    // Keeps only changes of HP_REGEN. regen is declared ahead of the connection and outlives it.
    Engine::Connection listening = t.hub().OnStatChangeApplied.Subscribe([this](Combat::Stats stat, float change, float) {
        if (stat == Combat::Stats::HP_REGEN) regen.push_back(change);
    });
};

TEST_F(SustainTalents, RegenerationTruncatesEachPartBeforeTheSum) {
    auto& regeneration = t.Attach<RegenerationGlyphComponent>([](RegenerationGlyphComponent& c) {
        c.onMpChangeTrigger = c.positiveMpChange = true;
        c.baseRegen = 1.9f;
        c.percentageRegen = 10.f;
        c.regenDuration = 3.f;
        c.effectCooldown = 2.f;
    });
    // Refused without spending the cooldown, as the event right after it is answered.
    t.rig.events().InvokeManaChangedEvent(50, -5, 0.5f, true);
    EXPECT_TRUE(regen.empty()) << "a fall against the sign";
    // Zero counts as a positive change, and the flag of a regeneration tick does not hold it back.
    t.rig.events().InvokeManaChangedEvent(50, 0, 0.5f, false);
    ASSERT_EQ(regen.size(), 1u) << "a change of 0 passes";
    // 1.9 becomes 1 and 5.7 becomes 5. Truncating the sum of 7.6 would give 7, and rounding it 8.
    EXPECT_EQ(regen[0], 6.f) << "1 + 5 (10 % of 57 truncated), not round(7.6)";
    EXPECT_TRUE(regeneration.onCooldown);
    EXPECT_NEAR(regeneration.GetPassiveDisplayablePercent(), 0.f, 0.01f) << "the fill starts empty";
    t.rig.events().InvokeManaChangedEvent(60, 10, 0.6f, true);
    EXPECT_EQ(regen.size(), 1u);
    // Just past the cooldown of 2, so the same event that was refused above is answered now.
    t.rig.Seconds(2.1f);
    t.rig.events().InvokeManaChangedEvent(60, 10, 0.6f, true);
    EXPECT_EQ(regen.size(), 2u);
}

TEST_F(SustainTalents, RegenerationOfAnotherStatSpendsItsCooldownWithNoEffect) {
    auto& regeneration = t.Attach<RegenerationGlyphComponent>([](RegenerationGlyphComponent& c) {
        c.onHealTrigger = true;
        // The talent hears the heal and starts its cooldown, but announces no HP_REGEN change for
        // a stat other than that one.
        c.regenStat = Combat::Stats::ATK;
        c.baseRegen = 5.f;
        c.effectCooldown = 1.f;
    });
    t.health().SetCurrentHp(10);
    t.health().Heal(5.f, Combat::HealType::None);
    EXPECT_TRUE(regeneration.onCooldown);
    EXPECT_TRUE(regen.empty());
}

TEST_F(SustainTalents, ElementRecoverTruncatesWhileTheKillHealRoundsHalfToEven) {
    t.Attach<ElementRecoverGlyphComponent>([](ElementRecoverGlyphComponent& c) {
        c.elementType = ElementType::Aqua;
        c.hpRecover = true;
        // Truncated to 10, so health goes from 20 to 30. Rounding would give 31.
        c.baseRecoverAmount = 10.9f;
    });
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
    t.health().SetCurrentHp(20);
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_EQ(t.health().GetCurrentHp(), 30);

    struct Case {
        float base;
        int healed;
    };
    // Two halves are needed to pin the rounding: 10.5 to 10 rules out rounding up, and 11.5 to 12
    // rules out truncation.
    for (Case c : {Case{10.5f, 10}, Case{11.5f, 12}}) {
        // A new rig for each case, gone at the end of the round, so the talent of one case cannot
        // answer the kill of the next.
        Testing::TalentRig k{57};
        k.Attach<EnemyDefeatedGlyphComponent>([&](EnemyDefeatedGlyphComponent& e) {
            e.healOnKill = true;
            e.baseHealAmount = c.base;
        });
        k.health().SetCurrentHp(20);
        GameStaticEvents::InvokeEnemyDefeatedEvent({}, nullptr, 1);
        EXPECT_EQ(k.health().GetCurrentHp(), 20) << "no destroyer";
        // k has no enemies yet, so one is made here and its stats are passed as the destroyer.
        GameStaticEvents::InvokeEnemyDefeatedEvent({}, k.enemies.empty() ? k.Enemy({}).stats : nullptr, 1);
        EXPECT_EQ(k.health().GetCurrentHp(), 20) << "an enemy's kill";
        GameStaticEvents::InvokeEnemyDefeatedEvent({}, &k.stats(), 1);
        EXPECT_EQ(k.health().GetCurrentHp(), 20 + c.healed) << c.base;
    }
}

TEST_F(SustainTalents, TheSpringHealsAtOnceAndEachTickButNeverThroughTriggers) {
    // A second collider on the player, this time a trigger. If the spring counted it, each tick
    // would heal twice.
    t.rig.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.5f, .isTrigger = true});
    t.Attach<HealingSpringComponent>([](HealingSpringComponent& c) {
        c.elementType = ElementType::Ignis;
        c.baseHealAmount = 2.f;
        c.effectRadius = 1.f;
        c.effectDuration = 1.f;
        c.tickDuration = 0.3f;
        c.effectCooldown = 5.f;
    });
    // Half a unit from the player, within the spring's radius of 1.
    Testing::FightingEntity& enemy = t.Enemy({0.5f, 0.f});
    t.health().SetCurrentHp(10);
    int heals = 0;
    Engine::Connection counting = t.hub().OnHeal.Subscribe([&](float, int, int, Combat::HealType) { ++heals; });
    // Must leave the cooldown of 5 unspent, because the matching element follows at once.
    GameStaticEvents::InvokeDestroyWithReactantEvent(t.kit.Get(ElementType::Aqua), enemy.object->GetComponent<Combat::ElementHandler>());
    EXPECT_EQ(heals, 0) << "another element";
    GameStaticEvents::InvokeDestroyWithReactantEvent(t.kit.Get(ElementType::Ignis), enemy.object->GetComponent<Combat::ElementHandler>());
    EXPECT_EQ(heals, 1) << "the first heal comes at once";
    // Heals fall at 0, 0.3, 0.6 and 0.9 seconds, and the next would come after the duration of 1.
    // Four heals of 2 take health from 10 to 18.
    t.rig.Seconds(1.5f);
    EXPECT_EQ(heals, 4) << "ceil(1 / 0.3) heals in all, one per solid collider";
    EXPECT_EQ(t.health().GetCurrentHp(), 18);
}

TEST_F(SustainTalents, SpellVampStealsOnlyWhileActiveAndOnceHoweverOftenEnabled) {
    // Built by hand instead of through Attach, so ApplyTalentEffect is never called: being enabled
    // is enough for this talent to listen.
    Engine::Object& child = t.rig.world.CreateObject("Vamp", t.rig.object);
    auto& vamp = child.AddComponent<SpellVampGlyphComponent>();
    vamp.spellVampPercentage = 50.f;
    vamp.actions = {Player::SkillAction::A};
    vamp.SetEnabled(false);
    // The second enable after the one that came with AddComponent. Listening twice would steal 10
    // from the hit below instead of 5.
    vamp.SetEnabled(true);
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
    t.health().SetCurrentHp(10);
    t.DealHit(enemy, 10);
    EXPECT_EQ(t.health().GetCurrentHp(), 10) << "inactive";
    // Active for one second. The hits are announced with action A, the one listed above, so only
    // the time window decides.
    vamp.CharacterEvents_OnEldritchAscendantActivated(1.f);
    t.DealHit(enemy, 10);
    EXPECT_EQ(t.health().GetCurrentHp(), 15) << "one steal of half the hit after two enables";
    t.rig.Seconds(1.1f);
    t.DealHit(enemy, 10);
    EXPECT_EQ(t.health().GetCurrentHp(), 15);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects

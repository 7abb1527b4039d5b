// The glyph effects that listen in combat: their triggers, chances, cooldowns and delayed hits.
#include "glyphs/effects/glyph_basic_attacks_effect.h"
#include "glyphs/effects/glyph_dodge_effect.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/effects/glyph_enemy_low_hp_effect.h"
#include "glyphs/effects/glyph_low_hp_effect.h"
#include "glyphs/effects/glyph_skill_effect.h"
#include "glyphs/effects/glyph_stat_conversion_effect.h"

#include "../../player/player_rig.h"
#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Foundation::GameStaticEvents;
using Player::PassiveCategory;
using Player::SkillAction;

// Drives the listening effects through a player rig: a test fills an effect by hand, applies it to
// the rig's object at level 1, raises the events it listens to and steps time. The outcome is read
// from the enemy's hit count, the component's cooldown state or events recorded from the rig.
// Announce only raises the damage event, so the hits counted in enemyHits are the ones the effect
// deals, not the announced ones. Where a test sets a chance, -1 makes a certain miss and 100 a
// certain success, which keeps the random draw out of the result.
struct ListeningGlyphs : ::testing::Test {
    Testing::PlayerRig rig;
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(rig.world, {.hitPoints = 100, .name = "Enemy"});
    int enemyHits = 0;
    // Members are destroyed in reverse order, so this connection goes before the counter its
    // callback writes and before the enemy whose event it came from.
    Engine::Connection counting = enemy.events->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult&) { ++enemyHits; });

    Engine::Object& Anchor() { return *rig.object; }
    // A hit of the player on the enemy, announced as the combat model announces it.
    Combat::DamageResult Hit(int amount) {
        // Building the result takes no health from the enemy: after an announced hit of 9, the
        // extra damage test finds only the 4 extra points missing.
        return Combat::DamageResult(rig.character->entityStats.get(), enemy.stats, amount, Combat::DamageType::Physical, false, false, false);
    }
    void Announce(const Combat::DamageResult& hit, SkillAction action, PassiveCategory category = PassiveCategory::None) {
        GameStaticEvents::InvokeEnemyDamagedEvent({}, hit, Combat::ReactionType::None, category, action);
    }
    template <class C>
    C& Component() {
        // The search goes into the children because the component sits on an object of its own,
        // such as the one named BasicAttacksGlyphEffect.
        C* c = rig.object->GetComponentInChildren<C>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

TEST(GlyphChanceTest, AWholeDrawFrom0To99LandsWhenTheChanceIsNotBelowIt) {
    // A fixed seed gives the same draws on every run, so the bands below cannot fail by bad luck.
    Engine::Random::InitState(7);
    struct Case {
        float chance;
        int lowest, highest;  // successes out of 10000
    };
    // The chance itself counts as a success, so 0 still lands on a draw of 0, about 100 times in
    // 10000, and 50 lands on 51 of the 100 values, about 5100 times. Only a negative chance never
    // lands, and 99 already covers every draw.
    for (Case c : {Case{-1.f, 0, 0}, Case{0.f, 40, 200}, Case{50.f, 4800, 5400}, Case{99.f, 10000, 10000}}) {
        int landed = 0;
        for (int i = 0; i < 10000; ++i) landed += GlyphChance(c.chance) ? 1 : 0;
        EXPECT_GE(landed, c.lowest) << c.chance;
        EXPECT_LE(landed, c.highest) << c.chance;
    }
}

TEST_F(ListeningGlyphs, ABasicAttackRestsTheEffectEvenWhenBothChancesMiss) {
    GlyphBasicAttacksEffect effect;
    effect.cooldown = 1.f;
    effect.dealExtraDamage = effect.doubleHit = true;
    // With both chances at -1 nothing can land, so a cooldown seen below comes from the attack
    // itself and not from a success.
    effect.extraDamageChance = effect.chanceToDoubleHit = -1.f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    auto& component = Component<GlyphBasicAttacksComponent>();
    EXPECT_EQ(component.object().name(), "BasicAttacksGlyphEffect");
    Announce(Hit(10), SkillAction::A);
    EXPECT_FALSE(component.onCooldown()) << "a skill hit is no basic attack";
    Announce(Hit(10), SkillAction::NormalAttack);
    EXPECT_TRUE(component.onCooldown());
    // Half a second is longer than the delay of an extra hit, so a hit wrongly set off would have
    // shown by now. Together with the next 0.6 seconds it passes the cooldown of 1.
    rig.Seconds(0.5f);
    EXPECT_EQ(enemyHits, 0);
    rig.Seconds(0.6f);
    EXPECT_FALSE(component.onCooldown());
}

TEST_F(ListeningGlyphs, ExtraDamageLandsAfterTheDelayOnlyOnTheLivingAndNeverSetsItselfOff) {
    GlyphBasicAttacksEffect effect;
    // Without a cooldown, only the attack's action can explain why a later hit sets nothing off.
    effect.cooldown = 0.f;
    effect.dealExtraDamage = true;
    effect.extraDamageChance = 100.f;
    // The multiplier is a percentage of the announced hit.
    effect.extraDamageMultiplier = 50.f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    auto& component = Component<GlyphBasicAttacksComponent>();
    // The last attack of a combo counts as a basic attack just as NormalAttack does.
    Announce(Hit(9), SkillAction::LastComboAttack);
    rig.Frames(2);
    EXPECT_EQ(enemyHits, 0) << "the extra damage waits";
    rig.Seconds(0.25f);
    EXPECT_EQ(enemyHits, 1);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 100 - 4) << "half of 9, ties to even";
    // The glyph's own hits come back with the action None.
    rig.Seconds(0.1f);
    Announce(Hit(9), SkillAction::None);
    rig.Seconds(0.3f);
    EXPECT_EQ(enemyHits, 1);
    // An enemy that dies within the delay takes nothing more.
    EXPECT_FALSE(component.onCooldown());
    Announce(Hit(9), SkillAction::NormalAttack);
    enemy.health->KillEntity();
    // Counted after the kill, so a damage event raised by the kill itself would not be taken for
    // the delayed hit.
    const int hitsAtDeath = enemyHits;
    rig.Seconds(0.3f);
    EXPECT_EQ(enemyHits, hitsAtDeath);
}

TEST_F(ListeningGlyphs, AnEnemyAtLowHealthIgnoresItsOwnExtraDamage) {
    GlyphEnemyLowHpEffect effect;
    effect.cooldown = 0.f;
    effect.damageThreshold = 30.f;
    effect.dealExtraDamage = true;
    effect.extraDamageMultiplier = 100.f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    Announce(Hit(10), SkillAction::A);
    rig.Seconds(0.3f);
    EXPECT_EQ(enemyHits, 0) << "above the threshold";
    // 30 of 100 hit points lies exactly on the threshold, which counts as low health.
    enemy.health->SetCurrentHp(30);
    Announce(Hit(10), SkillAction::A, PassiveCategory::DiscardDamage);
    rig.Seconds(0.3f);
    EXPECT_EQ(enemyHits, 0) << "marked extra damage";
    // This hit differs from the previous one only in its category, so DiscardDamage alone kept
    // that one from being answered.
    Announce(Hit(10), SkillAction::A);
    rig.Seconds(0.3f);
    EXPECT_EQ(enemyHits, 1);
}

TEST_F(ListeningGlyphs, ADodgeWhoseChanceFailsStartsNoCooldown) {
    GlyphDodgeEffect effect;
    effect.cooldown = 2.f;
    effect.chanceToTrigger = -1.f;
    effect.refundStamina = true;
    effect.staminaRefundAmount = 5.f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    auto& component = Component<GlyphDodgeComponent>();
    rig.hub().OnPerformSkill.Invoke(SkillAction::Dodge, {}, 0);
    EXPECT_FALSE(component.onCooldown());
    // The effect is not applied again, yet the next dodge succeeds: the component reads the chance
    // from this object at each trigger and holds no copy from ApplyGlyphEffect.
    effect.chanceToTrigger = 100.f;
    rig.hub().OnPerformSkill.Invoke(SkillAction::A, {}, 0);
    EXPECT_FALSE(component.onCooldown()) << "only the dodge counts";
    rig.hub().OnPerformSkill.Invoke(SkillAction::Dodge, {}, 0);
    EXPECT_TRUE(component.onCooldown());
}

TEST_F(ListeningGlyphs, TheSkillEffectCountsSlotsAToCOnly) {
    GlyphSkillEffect effect;
    effect.cooldown = 1.f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    auto& component = Component<GlyphSkillComponent>();
    for (SkillAction action : {SkillAction::D, SkillAction::NormalAttack, SkillAction::Dodge}) {
        // All three actions meet the same component, which must still be ready afterwards for the
        // cooldown from B to mean anything.
        GameStaticEvents::InvokeAbilityExecutedEvent(action);
        EXPECT_FALSE(component.onCooldown()) << static_cast<int>(action);
    }
    GameStaticEvents::InvokeAbilityExecutedEvent(SkillAction::B);
    EXPECT_TRUE(component.onCooldown());
}

TEST_F(ListeningGlyphs, LowHealthTriggersAtTheThresholdOncePerCooldown) {
    GlyphLowHpEffect effect;
    effect.hpPercentThreshold = 30.f;
    effect.effectCd = 1.f;
    effect.gainEvasion = true;
    effect.evasionDuration = 0.5f;
    effect.ApplyGlyphEffect(Anchor(), 1);
    int evasions = 0;
    Engine::Connection listening = rig.hub().OnEvade.Subscribe([&](float) { ++evasions; });
    // The event carries the health as a fraction, while the threshold is in percent. 31 is above
    // it, 30 triggers, and 20 and 10 fall into the cooldown because no time passes between the
    // calls.
    for (int hp : {31, 30, 20, 10}) rig.hub().OnHpChanged.Invoke(static_cast<float>(hp) / 100.f, hp);
    EXPECT_EQ(evasions, 1);
    rig.Seconds(1.1f);
    rig.hub().OnHpChanged.Invoke(0.1f, 10);
    EXPECT_EQ(evasions, 2);
}

TEST_F(ListeningGlyphs, AStatConversionNeverAddsWhenItsSourceDidNotRise) {
    GlyphStatConversionEffect effect;
    effect.fromStat = Combat::Stats::MAG;
    effect.toStat = Combat::Stats::ATK;
    effect.conversionRate = 50.f;
    std::vector<float> added;
    Engine::Connection listening = rig.hub().OnPermanentStatAdded.Subscribe([&](Combat::Stats, float v) { added.push_back(v); });
    rig.character->entityStats->AddPermanentStat(Combat::Stats::MAG, 0.f);
    effect.ApplyGlyphEffect(Anchor(), 1);
    // Taken after the effect is applied, so additions made by the setup or by the application
    // itself are left out of the comparison.
    const std::size_t first = added.size();
    // The level-up makes the effect look at its source again. MAG has not grown since the
    // application, so there is no gain to convert at the rate of 50.
    rig.events().InvokeLevelUpEvent();
    EXPECT_EQ(added.size(), first) << "the level-up did not raise the source";
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects

// Damage on element events: bosses and the dead are spared, a burst waits for its own element,
// reflections need the hit to have got past the shield, and reaction damage comes late.
#include "talents/damage/crustal_shatter_component.h"
#include "talents/damage/damage_reflection_glyph_component.h"
#include "talents/damage/element_fatal_blow_component.h"
#include "talents/damage/reaction_synergy_glyph_component.h"
#include "talents/damage/wild_fire_component.h"

#include "../talent_rig.h"
#include "combat/action_chain_manager.h"
#include "combat/enemy_details_so.h"
#include "enemies/enemy.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::ElementType;

// Raises element, reaction and hit events at talents attached to the rig and reads the outcome
// from the enemies' health. Rig enemies start with 1000 health, so each expected value is 1000
// less the damage worked out by hand. Some events come from rig helpers such as ApplyElement and
// DealHit, others are invoked directly on GameStaticEvents or the player's hub. Time moves only
// when a test asks for it, so back-to-back events also show whether a cooldown was started.
struct ElementDamageTalents : ::testing::Test {
    Testing::TalentRig t;
    // Built once per test and shared by its bosses. Tier0 is the tier that the talents here spare.
    std::shared_ptr<Enemies::EnemyDetailsSO> boss = [] {
        auto d = std::make_shared<Enemies::EnemyDetailsSO>();
        d->enemyTier = Enemies::EnemyTier::Tier0;
        return d;
    }();
    // Turns an ordinary rig enemy into a boss by exchanging its details, so it has to run before
    // the event under test. Everything else stays as on a plain enemy, which leaves the tier as
    // the reason for unchanged health.
    Testing::FightingEntity& Boss(Engine::Vec2 at) {
        Testing::FightingEntity& e = t.Enemy(at);
        e.object->GetComponent<Enemies::Enemy>()->EnemyDetails = boss;
        return e;
    }
    Combat::ElementHandler* Handler(Testing::FightingEntity& e) { return e.object->GetComponent<Combat::ElementHandler>(); }
};

TEST_F(ElementDamageTalents, WildFireAndCrustalShatterSpareBossesAndTheDead) {
    t.Attach<WildFireComponent>([](WildFireComponent& c) {
        c.elementApplied = ElementType::Ignis;
        c.percentageOfMaxHealth = 10.f;
    });
    t.Attach<CrustalShatterComponent>([](CrustalShatterComponent& c) {
        c.elementType = ElementType::Terra;
        c.baseDamage = 5;
        c.percentageOfHp = 50.f;
    });
    Testing::FightingEntity& plain = t.Enemy({2.f, 0.f});
    Testing::FightingEntity& big = Boss({-2.f, 0.f});
    Testing::FightingEntity& dead = t.Enemy({0.f, 2.f});
    dead.health->KillEntity();
    for (Testing::FightingEntity* e : {&plain, &big, &dead}) t.ApplyElement(ElementType::Ignis, *e);
    EXPECT_EQ(plain.health->GetCurrentHp(), 900) << "a tenth of its maximum";
    EXPECT_EQ(big.health->GetCurrentHp(), 1000);
    // The removal is announced by hand with Terra although Ignis was applied above, so the talent
    // is answering the element named in the event.
    for (Testing::FightingEntity* e : {&plain, &big, &dead})
        Foundation::GameStaticEvents::InvokeElementRemovedEvent(nullptr, t.kit.Get(ElementType::Terra), Handler(*e));
    // The half is taken from the 900 before the flat part comes off: 450 + 5 leaves 445. Half of
    // 895 would give a different result.
    EXPECT_EQ(plain.health->GetCurrentHp(), 900 - 5 - 450) << "a flat part and half of what it has left";
    EXPECT_EQ(big.health->GetCurrentHp(), 1000);
}

TEST_F(ElementDamageTalents, AFatalBlowIgnoresOtherElementsAndStaysReady) {
    Combat::DamageParameters strike;
    strike.baseDamage = 10.f;
    strike.multiplier = 1.f;
    auto& blow = t.Attach<ElementFatalBlowComponent>([&](ElementFatalBlowComponent& c) {
        c.elementType = ElementType::Aqua;
        c.damageParameters = strike;
        c.effectRange = 2.f;
        c.effectCooldown = 1.f;
    });
    Testing::FightingEntity& dying = t.Enemy({5.f, 0.f});
    // One unit from the dying enemy and six from the player, so with a range of 2 the burst
    // reaches it only when centred on the dying enemy.
    Testing::FightingEntity& beside = t.Enemy({6.f, 0.f});
    // The wrong element comes first on purpose: no time passes before the Aqua event, so a
    // cooldown started here would block the burst expected below.
    Foundation::GameStaticEvents::InvokeDestroyWithReactantEvent(t.kit.Get(ElementType::Ignis), Handler(dying));
    EXPECT_FALSE(blow.onCooldown);
    EXPECT_EQ(beside.health->GetCurrentHp(), 1000);
    Foundation::GameStaticEvents::InvokeDestroyWithReactantEvent(t.kit.Get(ElementType::Aqua), Handler(dying));
    EXPECT_TRUE(blow.onCooldown);
    EXPECT_LT(beside.health->GetCurrentHp(), 1000);
}

TEST_F(ElementDamageTalents, AReflectionNeedsTheShieldGoneAndTheCasterNearAndCoolsDownEvenOnTheDead) {
    auto& reflect = t.Attach<DamageReflectionGlyphComponent>([](DamageReflectionGlyphComponent& c) {
        c.reflectionPercentage = 50.f;
        c.distanceCheck = true;
        // The near enemy at 2 is inside this distance and the far one at 5 is outside it.
        c.distance = 3.f;
        c.effectCooldown = 1.f;
    });
    Testing::FightingEntity& near = t.Enemy({2.f, 0.f});
    Testing::FightingEntity& far = t.Enemy({5.f, 0.f});
    // The talent follows the shield through the raised and fallen events, so it refuses to reflect
    // from here until the fallen event.
    t.hub().InvokeShieldRaisedEvent(50);
    t.TakeHit(20, &near);
    EXPECT_EQ(near.health->GetCurrentHp(), 1000) << "the shield still holds";
    t.hub().InvokeShieldFallenEvent();
    t.TakeHit(20, &far);
    EXPECT_EQ(far.health->GetCurrentHp(), 1000) << "too far";
    // Half of 20 comes back as 10. There is no wait after the two refused hits, so this also shows
    // that a refusal does not start the cooldown.
    t.TakeHit(20, &near);
    EXPECT_EQ(near.health->GetCurrentHp(), 990);
    // Outlasts the 1 s cooldown of the reflection above, so the cooldown seen at the end can only
    // come from the dead caster's hit.
    t.rig.Seconds(1.1f);
    near.health->KillEntity();
    t.TakeHit(20, &near);
    EXPECT_TRUE(reflect.onCooldown) << "a dead caster takes nothing, the cooldown runs anyway";
}

TEST_F(ElementDamageTalents, ReactionDamageLandsAfterItsDelayWithAChainStack) {
    Combat::ActionChainManager::InitializeOnLoad();
    auto& chains = t.rig.world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>();
    t.Attach<ReactionSynergyGlyphComponent>([](ReactionSynergyGlyphComponent& c) {
        c.reactionTypes = {Combat::ReactionType::Vaporize};
        c.extraDamageMultiplier = 50.f;
        c.damageDelay = 0.5f;
        c.effectCooldown = 2.f;
    });
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
    t.DealHit(enemy, 40);
    // Waits past the 0.5 s delay, so extra damage from the plain hit would have landed by now.
    t.rig.Seconds(0.6f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 960) << "no reaction";
    t.DealHit(enemy, 40, Combat::DamageType::Reaction, Combat::ReactionType::Vaporize);
    // Two waits of 0.3 s lie on either side of the 0.5 s delay. The reaction hit takes 40 at once,
    // and 50 % of it, 20, follows between the two checks.
    t.rig.Seconds(0.3f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 920);
    t.rig.Seconds(0.3f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 900);
    EXPECT_EQ(chains.GetReactionChainStacks(), 1);
    // Repeats the static call from the start of the test, so that this chain manager does not
    // carry over into another test.
    Combat::ActionChainManager::InitializeOnLoad();
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects

// The shields that answer the player's elements: a lasting shield, a barrier that an enemy
// projectile ends, and an element sent back at close attackers while a shield holds.
#include "talents/shields/aerokinetic_shield_component.h"
#include "talents/shields/clay_reflection_component.h"
#include "talents/shields/element_shielding_glyph_component.h"

#include "../talent_rig.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::ElementType;

// Sends element applications, hits and shield events through a player and dummy enemies, then
// reads back the player's shield, the barrier's state or the element left on an enemy. Attach runs
// a test's setup before it starts the talent, so the fields are in place by then. No time passes
// unless a test steps the rig, so calls made in a row fall within one cooldown. Amounts rest on
// the rig's 1000 hit points, of which 1 % is 10.
struct ElementShieldTalents : ::testing::Test {
    Testing::TalentRig t;
    // Built after t, in order of declaration. The rig keeps its enemies in a deque, so this
    // reference stays valid when a test adds more.
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
};

TEST_F(ElementShieldTalents, ElementShieldingRaisesALastingShieldOncePerCooldown) {
    auto& shielding = t.Attach<ElementShieldingGlyphComponent>([](ElementShieldingGlyphComponent& c) {
        c.elementType = ElementType::Terra;
        c.baseShieldAmount = 2.5f;
        c.shieldPercentageOfMaxHealth = 1.f;
        c.effectCooldown = 0.f;
    });
    // Attach has already started it once. Were both starts to answer, the first application would
    // raise 24 and not 12.
    shielding.ApplyTalentEffect(1);
    t.ApplyElement(ElementType::Terra, enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 12) << "started twice, it still answers once";
    // Takes the 12 away, so a shield seen from here on must come from a new application.
    t.hub().InvokeShieldFallenEvent();
    t.rig.Frames(2);
    // Set on the running talent: its next answer starts a cooldown of one second, so the
    // application right after that is refused instead of adding another 12.
    shielding.effectCooldown = 1.f;
    Foundation::GameStaticEvents::InvokeElementAppliedEvent(t.kit.Get(ElementType::Terra), nullptr, enemy.stats);
    EXPECT_EQ(t.health().GetCurrentShield(), 0) << "not the player's";
    t.ApplyElement(ElementType::Terra, enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 12) << "round(10 + 2.5), ties to even";
    t.ApplyElement(ElementType::Terra, enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 12);
    t.rig.Seconds(5.f);
    EXPECT_EQ(t.health().GetCurrentShield(), 12) << "nothing takes it away";
}

TEST_F(ElementShieldTalents, AProjectileEndsTheBarrierAndTheBarrierComesAgainAfterItsCooldown) {
    Engine::Object& look = t.rig.world.CreateObject("Barrier");
    auto& shield = t.Attach<AerokineticShieldComponent>([&](AerokineticShieldComponent& c) {
        // The collider goes on in the setup, ahead of the start, because the talent switches it
        // with the barrier.
        c.object().AddComponent<Engine::CapsuleCollider>(Engine::CapsuleColliderDef{.size = {1.f, 1.f}, .isTrigger = true});
        c.elementType = ElementType::Venti;
        // Far longer than the 0.1 seconds stepped after the shot appears, so the barrier cannot
        // have run out by itself there.
        c.barrierDuration = 5.f;
        c.effectCooldown = 1.f;
        c.effectPrefab = &look;
    });
    auto* barrier = shield.object().GetComponent<Engine::CapsuleCollider>();
    EXPECT_FALSE(barrier->enabled());
    EXPECT_FALSE(look.activeSelf());
    t.ApplyElement(ElementType::Venti, enemy);
    EXPECT_TRUE(shield.barrierRunning);
    EXPECT_TRUE(barrier->enabled());
    EXPECT_TRUE(look.activeSelf());

    Engine::Object& shot = t.rig.world.Instantiate({"Shot", [](Engine::Object& o) {
                                                       o.SetTag("EnemyProjectile");
                                                       o.SetLayer(Engine::LayerMask::NameToLayer("EnemyProjectile"));
                                                       o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
                                                       o.AddComponent<Engine::CircleCollider>(
                                                           Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
                                                   }});
    // With no gravity it stays here, 0.2 from the centre of a barrier 1 wide. The steps that
    // follow let physics report the overlap.
    shot.SetPosition({0.2f, 0.f, 0.f});
    t.rig.Seconds(0.1f);
    EXPECT_FALSE(shield.barrierRunning) << "ended by the projectile";
    EXPECT_FALSE(barrier->enabled());
    EXPECT_FALSE(look.activeSelf());
    EXPECT_TRUE(shield.onCooldown);
    // Gone before the barrier returns, or the new one would meet the same projectile.
    t.rig.world.Destroy(shot);
    t.rig.Seconds(1.1f);
    EXPECT_FALSE(shield.onCooldown);
    t.ApplyElement(ElementType::Venti, enemy);
    EXPECT_TRUE(shield.barrierRunning);
}

TEST_F(ElementShieldTalents, ClayMarksOnlyBareEnemiesCloseByWhileTheShieldHolds) {
    t.Attach<ClayReflectionComponent>([&](ClayReflectionComponent& c) {
        c.elementToApply = t.kit.Get(ElementType::Terra);
        c.applyRange = 3.f;
    });
    // The attackers stand at 6, 1 and 2 units against a range of 3, so only this one is too far
    // away.
    Testing::FightingEntity& far = t.Enemy({6.f, 0.f});
    Testing::FightingEntity& marked = t.Enemy({1.f, 0.f});
    auto* markedHandler = marked.object->GetComponent<Combat::ElementHandler>();
    markedHandler->ApplyElement(nullptr, t.kit.Get(ElementType::Aqua));
    auto* handler = enemy.object->GetComponent<Combat::ElementHandler>();
    t.TakeHit(5, &enemy);
    EXPECT_FALSE(handler->IsReactantApplied()) << "no shield";
    t.hub().InvokeShieldRaisedEvent(10);
    // 10 against a shield of 10 leaves 0: what counts is the shield left after the hit, not the
    // one before it.
    t.TakeHit(10, &enemy);
    EXPECT_FALSE(handler->IsReactantApplied()) << "the hit emptied the shield";
    // Outlasts the three hits of 5 that follow and keeps 5, so only the attacker's distance and
    // the element already on it decide the results.
    t.hub().InvokeShieldRaisedEvent(20);
    t.TakeHit(5, &far);
    EXPECT_FALSE(far.object->GetComponent<Combat::ElementHandler>()->IsReactantApplied()) << "out of range";
    t.TakeHit(5, &marked);
    EXPECT_EQ(markedHandler->GetReactantType(), ElementType::Aqua);
    t.TakeHit(5, &enemy);
    EXPECT_EQ(handler->GetReactantType(), ElementType::Terra);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects

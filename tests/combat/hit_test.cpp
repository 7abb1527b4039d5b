/*
 * Sends hits between two fighters in one world and checks who they may strike and what an armed
 * hitbox holds. The shared damage parameters go through DamageSource::DealDamage or ResolveHit,
 * and the tests then read the target's health or the outcome's landed flag. The last test goes
 * through the dealer's combat events instead and reads the values back from a DamageSource under
 * it. Health persists between hits inside a test, so the order of the calls matters.
 */
#include "combat/hit.h"

#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/hitbox_arming.h"
#include "combat/enemy_entity.h"
#include "engine/physics/shape_colliders.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class HitTest : public ::testing::Test {
protected:
    HitTest() {
        hit.baseDamage = 10.f;
        hit.multiplier = 1.f;
        Testing::AddBody(enemy, kit, {.position = {0.f, 0.f}});
        Testing::AddBody(other, kit, {.position = {5.f, 0.f}, .enemy = false});
    }
    EnemyEntity& Enemy() { return *enemy.object->GetComponent<EnemyEntity>(); }
    const Engine::Collider& Hurtbox() { return *enemy.object->GetComponent<Engine::Collider>(); }

    // Order matters here: the fighters are built from world and from the address of table, so both
    // must be constructed before them and outlive them.
    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::ATK, {100}}});
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    Testing::FightingEntity other = Testing::MakeFightingEntity(world, {.table = &table, .name = "Other"});
    DamageParameters hit;
};

// Every way in lands on another entity and never on the dealer itself: before, a skill's hit on a
// known enemy did not ask who dealt it, so an enemy's own stats could strike it.
TEST_F(HitTest, EveryWayInStrikesOthersButNeverTheDealerItself) {
    struct Case {
        const char* way;
        bool self;
    };
    for (const Case& c : {Case{"collider", false}, Case{"collider", true}, Case{"known enemy", false}, Case{"known enemy", true}}) {
        // Health carries over from case to case. Without the refill, the damage of the first case
        // would make the self-hit check against exactly 100 fail in the second.
        enemy.health->SetHealth(100);
        EntityStats* dealer = c.self ? enemy.stats : other.stats;
        // The view makes this a comparison of text; comparing two const char* values would compare
        // addresses.
        if (std::string_view(c.way) == "collider")
            DamageSource::DealDamage(Hurtbox(), dealer, hit, nullptr, false);
        else
            DamageSource::DealDamage(hit, dealer, &Enemy(), nullptr);
        if (c.self)
            EXPECT_EQ(enemy.health->GetCurrentHp(), 100) << c.way << " by itself";
        else
            EXPECT_LT(enemy.health->GetCurrentHp(), 100) << c.way << " by another";
    }
}

TEST_F(HitTest, ADeadOrMissingTargetTakesNoHit) {
    const HitOutcome none = ResolveHit({.dealer = other.stats, .parameters = &hit}, HitTarget{});
    EXPECT_FALSE(none.landed);
    // A copy, so that hit keeps its base damage of 10 for the checks after the kill.
    DamageParameters lethal = hit;
    lethal.baseDamage = 1e6f;
    ASSERT_TRUE(ResolveHit({.dealer = other.stats, .parameters = &lethal}, HitTarget::Of(Enemy())).landed);
    ASSERT_TRUE(enemy.health->IsDead());
    EXPECT_FALSE(ResolveHit({.dealer = other.stats, .parameters = &hit}, HitTarget::Of(Enemy())).landed);
    EXPECT_FALSE(ResolveHit({.dealer = nullptr, .parameters = &hit}, HitTarget::Behind(Hurtbox(), false)).landed);
}

// A melee step arms the hitboxes under its hub with one value, as the single set-up calls would.
TEST_F(HitTest, OneArmingSetsTheWholeStepOnTheHitboxesOfTheHub) {
    // The hitbox is instantiated under other's object and set to respond to combat events, which
    // is how the event invoked on other reaches it.
    Engine::ObjectTemplate recipe{"Sword", [](Engine::Object& root) { root.AddComponent<DamageSource>().respondToCombatEvents = true; }};
    Engine::Object& sword = world.Instantiate(recipe, other.object);
    const DamageSource& source = *sword.GetComponent<DamageSource>();
    auto stun = std::make_shared<const ConditionParameters>();
    DamageParameters adaptive;
    adaptive.damageType = DamageType::Adaptive;
    other.events->InvokeArmHitboxEvent({.dealer = other.stats, .parameters = adaptive, .aoe = false,
                                        .skillAction = Player::SkillAction::LastComboAttack,
                                        .element = kit.Get(ElementType::Ignis), .conditions = stun});
    EXPECT_EQ(source.damageDealer(), other.stats);
    // The level table gives ATK 100 and lists no MAG, so Adaptive has to become Physical.
    EXPECT_EQ(source.damageParameters().damageType, DamageType::Physical) << "adaptive resolved: ATK above MAG";
    EXPECT_FALSE(source.aoe());
    EXPECT_EQ(source.skillAction(), Player::SkillAction::LastComboAttack);
    EXPECT_EQ(source.element(), kit.Get(ElementType::Ignis));
    EXPECT_EQ(source.conditionParameters(), stun.get());
    sword.SetActive(false);
    // This event names a different dealer, so a hitbox that still listened would now hold
    // enemy.stats.
    other.events->InvokeArmHitboxEvent({.dealer = enemy.stats});
    EXPECT_EQ(source.damageDealer(), other.stats) << "a disabled hitbox does not listen";
}

}  // namespace
}  // namespace Duskreach::Combat

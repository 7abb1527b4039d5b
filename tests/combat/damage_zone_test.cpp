/*
 * Runs damage zones through their life in a stepped world: growing, following a target, being
 * toggled off and being used again. InitializeDamageZone starts a zone and also restarts one that
 * was switched off, while InitializeDamageZoneEffects passes cooldown, slot and damage settings on
 * to the ContactDamageDealer on the same object. Zones react to static game events as well as to
 * their own timers, so the tests raise those events directly. The last test covers
 * FocalPointAttractor, which ends itself by deactivating its object.
 */
#include "combat/damage_zone.h"

#include "combat/condition_parameters.h"
#include "combat/contact_damage_dealer.h"
#include "combat/focal_point_attractor.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class DamageZoneTest : public ::testing::Test {
protected:
    DamageZone& Zone(bool toggleable = false) {
        // The flag is captured by value because the recipe keeps the lambda and runs it when the
        // object is built. The recipe ends with this function; the returned reference belongs to
        // the object in the world.
        Engine::ObjectTemplate recipe{"Zone", [toggleable](Engine::Object& root) {
                                          root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
                                          root.AddComponent<ContactDamageDealer>();
                                          auto& zone = root.AddComponent<DamageZone>();
                                          zone.isToggleable = toggleable;
                                          zone.toggleableString = "Storm";
                                      }};
        return *world.Instantiate(recipe, nullptr, false).GetComponent<DamageZone>();
    }
    // Fifty frames of 0.02 s make a second. Adding 0.5 before the cast rounds to the nearest
    // frame, as plain truncation could lose one to float error.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    // Members are initialized in the order of declaration, so the world and the table must stand
    // above the player built from them.
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
};

TEST_F(DamageZoneTest, AZoneWithALifeAndAGrowShrinksForTheGrowTimeAfterItsLifeAndGoes) {
    DamageZone& zone = Zone();
    zone.InitializeDamageZone(nullptr, false, false, 0.f, 0.f, 3.f, nullptr);
    // The shrink comes after the life instead of eating into it: 3 s of life plus 0.4 s of scaling
    // ends at 3.4 s. The checks fall at 3.0 (full size), 3.2 (shrinking) and 3.5 (gone).
    zone.StartScalingEffect({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, 0.4f);
    Seconds(3.f);
    EXPECT_TRUE(zone.object().activeSelf());
    EXPECT_NEAR(zone.object().localScale().x, 2.f, 1e-3f);
    Seconds(0.2f);
    EXPECT_TRUE(zone.object().activeSelf());
    EXPECT_LT(zone.object().localScale().x, 2.f) << "shrinking";
    Seconds(0.3f);
    EXPECT_FALSE(zone.object().activeSelf());

    DamageZone& forever = Zone();
    forever.InitializeDamageZone(nullptr, false, false, 0.f, 0.f, 0.f, nullptr);
    Seconds(10.f);
    EXPECT_TRUE(forever.object().activeSelf()) << "without a duration it lives until deactivated";
}

TEST_F(DamageZoneTest, AFollowingZoneStopsAtThePlayersDeathAndFollowsAgainWhenReused) {
    DamageZone& zone = Zone();
    Engine::Object& target = world.CreateObject("Target");
    target.SetPosition({10.f, 0.f});
    // The target is 10 units away and the speed is 5, so one second brings the zone to about 5.
    // The tolerance of 0.15 allows for one frame's travel of 0.1.
    zone.InitializeDamageZone(&target, true, false, 0.f, 5.f, 0.f, nullptr);
    Seconds(1.f);
    EXPECT_NEAR(zone.object().position().x, 5.f, 0.15f);
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    // The zone gets half a second before its position is sampled; the next half second must then
    // leave it exactly there.
    Seconds(0.5f);
    const float stopped = zone.object().position().x;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(zone.object().position().x, stopped);
    zone.object().SetActive(false);
    // Starting the zone again clears the stop left by the death event. Half a second at speed 5 is
    // about 2.5 units, well over the margin of 1.
    zone.InitializeDamageZone(&target, true, false, 0.f, 5.f, 0.f, nullptr);
    Seconds(0.5f);
    EXPECT_GT(zone.object().position().x, stopped + 1.f) << "a reused zone follows after the player's revival";
}

TEST_F(DamageZoneTest, ToggledZonesFollowTheirSkillUntilTheToggleTakesThemOff) {
    DamageZone& zone = Zone(true);
    zone.InitializeDamageZone(nullptr, false, false, 0.f, 0.f, 0.f, nullptr);
    Foundation::GameStaticEvents::InvokeToggleableAbilityEvent("STORM", false, Player::SkillAction::A);
    EXPECT_FALSE(zone.object().activeSelf()) << "the name is matched ignoring case";
    // Switching the ability on does not bring a zone back; that takes another
    // InitializeDamageZone, as below.
    Foundation::GameStaticEvents::InvokeToggleableAbilityEvent("Storm", true, Player::SkillAction::A);
    EXPECT_FALSE(zone.object().activeSelf()) << "a zone switched off no longer listens";
    zone.InitializeDamageZone(nullptr, false, false, 0.f, 0.f, 0.f, nullptr);
    // This event carries a slot and no name. It takes the zone off although the test never gave
    // the zone a slot.
    Foundation::GameStaticEvents::InvokeAbilityToggledOffEvent(Player::SkillAction::D);
    EXPECT_FALSE(zone.object().activeSelf());
}

TEST_F(DamageZoneTest, EffectsSetTheDealerAndAZoneWithNeitherElementNorConditionsKeepsItsDamageFlag) {
    DamageZone& zone = Zone();
    ContactDamageDealer& dealer = *zone.dealer();
    ConditionParameters root;
    // Conditions without an element turn the damage flag off, so such a zone applies its
    // conditions without dealing damage.
    zone.InitializeDamageZoneEffects(player.stats, DamageParameters{}, nullptr, 1.f, &root, 0.5f, false,
                                     Player::SkillAction::B, Player::PassiveCategory::None, ReactionType::None);
    EXPECT_FALSE(dealer.dealsDamage);
    EXPECT_FLOAT_EQ(dealer.contactCooldown, 0.5f);
    EXPECT_EQ(dealer.skillAction(), Player::SkillAction::B);
    // With neither element nor conditions the flag is not written. The result depends on the call
    // before, which matters when a zone is reused.
    zone.InitializeDamageZoneEffects(player.stats, DamageParameters{}, nullptr, 1.f, nullptr, 0.5f, true,
                                     Player::SkillAction::B, Player::PassiveCategory::None, ReactionType::None);
    EXPECT_FALSE(dealer.dealsDamage) << "kept from before";
    zone.InitializeDamageZoneEffects(player.stats, DamageParameters{}, kit.Get(ElementType::Ignis), 1.f, nullptr, 0.5f, false,
                                     Player::SkillAction::B, Player::PassiveCategory::None, ReactionType::None);
    EXPECT_TRUE(dealer.dealsDamage) << "an element without conditions deals damage";
}

TEST(FocalPointAttractorTest, ADurationOfZeroEndsAtTheFirstPassWithoutPulling) {
    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    auto enemy = Testing::MakeFightingEntity(world, {.table = &table});
    Testing::AddBody(enemy, kit, {.position = {1.f, 0.f}});
    auto& body = enemy.object->AddComponent<Engine::Rigidbody>();
    Engine::Object& o = world.CreateObject("Attractor");
    auto& attractor = o.AddComponent<FocalPointAttractor>();
    attractor.InitializeAttractionForce(10.f, 3.f, 0.f, 0.1f);
    // Five frames of 0.02 s make 0.1 s, enough for the first pass. The body's velocity is still
    // zero, so the duration is checked before any pull is applied.
    world.StepFrames(5, 0.02f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FLOAT_EQ(body.velocity().x, 0.f);

    // The first run ended by deactivating the object, so it must be active again before the
    // second. The enemy stands at x = 1 and the attractor at the origin, hence the negative
    // velocity.
    o.SetActive(true);
    attractor.InitializeAttractionForce(10.f, 3.f, 1.f, 0.1f);
    world.StepFrames(5, 0.02f);
    EXPECT_LT(body.velocity().x, 0.f) << "pulled toward the centre";
}

}  // namespace
}  // namespace Duskreach::Combat

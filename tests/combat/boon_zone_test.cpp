/*
 * Checks that an active boon zone buffs a player who stands in it, at entry and then once per buff
 * duration, and never an enemy. The fixture puts the zone at the origin and counts stat change
 * events separately for player and enemy. Tests move the player in and out by setting positions
 * and let physics steps deliver the contacts.
 */
#include "combat/boon_zone.h"

#include "combat/combat_events.h"
#include "combat/contact_damage_receiver.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class BoonZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object& zoneObject = world.CreateObject("Boon");
        zoneObject.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        zoneObject.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        zone = &zoneObject.AddComponent<BoonZone>();
        buff.hasBuffEffect = true;
        // A single boost means one stat change event per reward, so the counters count rewards
        // directly.
        buff.statBoosts = {{Stats::ATK, 10.f}};
        buff.buffDuration = 5.f;
        for (Testing::FightingEntity* e : {&player, &enemy}) {
            e->object->AddComponent<ContactDamageReceiver>();
            Engine::Object& feet = world.CreateObject("Feet", e->object);
            // The contact is made through this small tagged trigger at the feet. With radii of 1
            // and 0.2, an entity at x = 10 is well outside and one at x = 0 is inside.
            feet.SetTag("GroundHitbox");
            feet.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        }
        listening += player.events->OnStatChangeApplied.Subscribe([this](Stats, float, float) { ++playerBuffs; });
        listening += enemy.events->OnStatChangeApplied.Subscribe([this](Stats, float, float) { ++enemyBuffs; });
        Place(player, 10.f);
        // The enemy stands in the zone from the start, so its counter staying at 0 means it was
        // refused, not that it was out of reach.
        Place(enemy, 0.f);
    }
    void Place(Testing::FightingEntity& e, float x) { e.object->SetPosition({x, 0.f}); }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    BoonZone* zone = nullptr;
    BuffParameters buff;
    int playerBuffs = 0;
    int enemyBuffs = 0;
    Engine::Connections listening;
};

TEST_F(BoonZoneTest, AnInactiveZoneGivesNothing) {
    Place(player, 0.f);
    Seconds(1.f);
    EXPECT_EQ(playerBuffs, 0);
}

// The player is rewarded on entry, still has one reward at 4.9 seconds and has two at 5.2. Leaving
// for a second and returning brings the clock to 7.2, well before the next reward is due, so
// re-entry does not restart the wait.
TEST_F(BoonZoneTest, StayingIsRewardedOncePerDurationAndComingBackSoonerGivesNothing) {
    zone->ActivateBoonZone(buff);
    Place(player, 0.f);
    Seconds(0.1f);
    EXPECT_EQ(playerBuffs, 1) << "at entry";
    Seconds(4.8f);
    EXPECT_EQ(playerBuffs, 1);
    Seconds(0.3f);
    EXPECT_EQ(playerBuffs, 2) << "again once five seconds have passed";
    Place(player, 10.f);
    Seconds(1.f);
    Place(player, 0.f);
    Seconds(1.f);
    EXPECT_EQ(playerBuffs, 2) << "back within five seconds";
    EXPECT_EQ(enemyBuffs, 0) << "enemies are never buffed";
    zone->DeactivateBoonZone();
    // Six more seconds pass the time at which a third reward would have come, with the player
    // still inside.
    Seconds(6.f);
    EXPECT_EQ(playerBuffs, 2);
}

}  // namespace
}  // namespace Duskreach::Combat

/*
 * Breaks props with direct damage and watches the events that follow, then tries a random prop
 * spawner and a roaming animal. The DestructibleTest fixture builds each prop from a template and
 * keeps a player and an enemy as possible casters, since the caster decides whether a crystal
 * infuses. Broken props, loot and infusions are counted by subscribers. The spawner and roamer
 * tests use worlds of their own and step frames before looking at the result.
 */
#include "dungeon/props/destructible.h"

#include "combat/character_events.h"
#include "combat/element.h"
#include "dungeon/props/random_prop_spawner.h"
#include "dungeon/props/random_roamer.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

using Combat::Stats;

class DestructibleTest : public ::testing::Test {
protected:
    // Builds a prop whose hit points come from the given sheet. The stats component receives the
    // sheet's address, so the sheet must stay alive while the prop is in use. The returned
    // reference points into the world and ends with the prop's object.
    Destructible& Prop(const Combat::EntityStatsProgressionSO& sheet, std::optional<ElementalCrystal> crystal = {}) {
        Destructible* made = nullptr;
        Engine::ObjectTemplate recipe;
        recipe.name = "Crate";
        recipe.build = [&](Engine::Object& o) {
            o.AddComponent<Combat::CombatEvents>();
            o.AddComponent<Combat::EntityStats>(&sheet);
            o.AddComponent<Combat::Health>();
            o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.isTrigger = true});
            // Added last, when the events, stats, health and collider are already on the object.
            made = &o.AddComponent<Destructible>();
            made->elementalCrystal = crystal;
        };
        world.Instantiate(recipe);
        // Runs the start step without advancing a frame, so the caller gets a prop with its health
        // set.
        world.RunPendingStarts();
        return *made;
    }
    // Applies damage straight to the health component, with no collision involved. The caster is
    // the part that tells a player's hit from an enemy's.
    void Hit(Destructible& prop, Combat::EntityStats* caster, int amount) {
        prop.health->TakeDamage(Combat::DamageResult(caster, prop.entityStats, amount, Combat::DamageType::Physical, false, false, false));
    }

    Engine::World world;
    // World and table come before the two fighters because members are initialised in order and
    // both fighters are made from them.
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    // Keeps the sheets of earlier passes alive, since their props remain in the world.
    std::vector<std::shared_ptr<Combat::EntityStatsProgressionSO>> sheets;
};

TEST_F(DestructibleTest, HitPointsAreTheLevelOneHpRoundedHalfToEven) {
    // The ties go to the even neighbour, 12.5 down to 12 and 13.5 up to 14, while 13.4 simply goes
    // to the nearest. The 99 in the sheet belongs to level two and must not show up.
    for (const auto& [hp, expected] : {std::pair{12.5f, 12}, std::pair{13.5f, 14}, std::pair{13.4f, 13}}) {
        const auto sheet = std::make_shared<Combat::EntityStatsProgressionSO>(Testing::MakeLevelTable({{Stats::HP, {hp, 99.f}}}));
        EXPECT_EQ(Prop(*sheet).health->GetCurrentHp(), expected) << hp;
        sheets.push_back(sheet);
    }
}

TEST_F(DestructibleTest, ACrystalInfusesOnlyWhenThePlayerBreaksIt) {
    const Combat::EntityStatsProgressionSO sheet = Testing::MakeLevelTable({{Stats::HP, {10.f}}});
    std::vector<std::pair<const Combat::Element*, float>> infused;
    Engine::Connections listening;
    listening += player.characterEvents->OnElementInfused.Subscribe([&](const Combat::Element* e, float d) { infused.emplace_back(e, d); });
    int propsBroken = 0, drops = 0;
    listening += Foundation::GameStaticEvents::OnPropDestroyed.Subscribe([&] { ++propsBroken; });

    Destructible& byEnemy = Prop(sheet, ElementalCrystal{Combat::ElementType::Aqua});
    listening += byEnemy.combatEvents->OnDestroy.Subscribe([&](Combat::CombatEvents*, bool isPlayer, int points) {
        EXPECT_FALSE(isPlayer);
        EXPECT_EQ(points, 100);
        ++drops;
    });
    // Ten damage against ten hit points breaks the prop in one hit.
    Hit(byEnemy, enemy.stats, 10);
    EXPECT_EQ(propsBroken, 1);
    EXPECT_EQ(drops, 1) << "the loot drops whoever broke it";
    EXPECT_TRUE(infused.empty()) << "an enemy's hit only breaks it";

    Destructible& byPlayer = Prop(sheet, ElementalCrystal{Combat::ElementType::Ignis});
    // The handle can be tested after the object is gone, when the reference byPlayer can no longer
    // be used.
    Engine::ObjectHandle object = &byPlayer.object();
    // Four of ten leaves six, so nothing may infuse yet; the next hit of six brings it exactly to
    // zero.
    Hit(byPlayer, player.stats, 4);
    EXPECT_TRUE(infused.empty());
    Hit(byPlayer, player.stats, 6);
    ASSERT_EQ(infused.size(), 1u);
    ASSERT_NE(infused[0].first, nullptr);
    EXPECT_EQ(infused[0].first->elementType, Combat::ElementType::Ignis);
    EXPECT_EQ(infused[0].second, -1.f) << "until the next infusion";
    // Strikes the broken prop again before any frame has run. The count stays at two, one for each
    // prop.
    Hit(byPlayer, player.stats, 6);
    EXPECT_EQ(propsBroken, 2) << "broken once";
    world.StepFrames(2, 1.f / 60.f);
    EXPECT_FALSE(object) << "without an animator it vanishes";
}

TEST(RandomPropSpawnerTest, AGroupKeepsExactlyOneAndAnEmptyGroupWarns) {
    Engine::World world;
    Testing::LogCapture log;
    Engine::Object& group = world.CreateObject("Group");
    auto& spawner = group.AddComponent<RandomPropSpawner>();
    for (const char* name : {"A", "B", "C"}) world.CreateObject(name, &group);
    Engine::Object& empty = world.CreateObject("Empty");
    empty.AddComponent<RandomPropSpawner>();
    world.StepFrames(2, 1.f / 60.f);
    ASSERT_NE(spawner.kept(), nullptr);
    EXPECT_TRUE(spawner.kept()->activeSelf());
    int alive = 0;
    // A child marked for destruction may still be in the list, so it is left out of the count.
    for (Engine::Object* child : group.children()) alive += child->destroying() ? 0 : 1;
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(log.Contains("No props to spawn"));
}

TEST(RandomRoamerTest, AWalledInAnimalStaysAndAFreeOneWalksToTheFarthestPoint) {
    Engine::World world;
    const int obstacle = Engine::LayerMask::NameToLayer("Obstacle");
    auto wall = [&](Engine::Vec2 at, Engine::Vec2 size) {
        Engine::Object& w = world.CreateObject("Wall");
        w.SetLayer(obstacle);
        w.SetPosition({at.x, at.y, 0.f});
        w.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = size});
    };
    // A box of walls 0.2 from the animal on every side, its radius 0.4.
    wall({0.f, 0.35f}, {1.f, 0.3f});
    // Each wall is 0.3 thick with its centre at 0.35, so its near face lies at 0.35 - 0.15 = 0.2.
    wall({0.f, -0.35f}, {1.f, 0.3f});
    wall({0.35f, 0.f}, {0.3f, 1.f});
    wall({-0.35f, 0.f}, {0.3f, 1.f});
    // Made inactive: the animal draws its times and distances when it wakes.
    Engine::Object& boxed = world.CreateObject("Boxed", nullptr, false);
    auto& roamer = boxed.AddComponent<RandomRoamer>();
    // Equal minimum and maximum values take the chance out of the draw.
    roamer.idleTimeMin = roamer.idleTimeMax = 0.2f;
    roamer.roamDistanceMin = roamer.roamDistanceMax = 3.f;
    roamer.obstacleMask = Engine::LayerMask::Only(obstacle);

    // In the open, one wall to the east 1 unit away.
    wall({21.15f, 0.f}, {0.3f, 4.f});
    // The wall's near face is at 21.15 - 0.15 = 21, one unit from the animal at 20.
    Engine::Object& free = world.CreateObject("Free", nullptr, false);
    free.SetPosition({20.f, 0.f, 0.f});
    auto& walker = free.AddComponent<RandomRoamer>();
    walker.idleTimeMin = walker.idleTimeMax = 0.2f;
    walker.roamDistanceMin = walker.roamDistanceMax = 3.f;
    // Steps of 90 degrees leave four directions to try, of which only east meets the wall.
    walker.castIncrementAngle = 90.f;
    walker.obstacleMask = Engine::LayerMask::Only(obstacle);

    boxed.SetActive(true);
    free.SetActive(true);
    world.StepFrames(3, 1.f / 60.f);
    // With a radius of 0.4 and gaps of 0.2 there is no way out, so the chosen point is where the
    // animal stands. The second call uses an angle off the axes.
    EXPECT_EQ(roamer.ChooseRoamPosition(0.f).x, 0.f);
    EXPECT_EQ(roamer.ChooseRoamPosition(17.f).y, 0.f);
    const Engine::Vec3 chosen = walker.ChooseRoamPosition(0.f);
    EXPECT_NEAR(chosen.x, 20.f, 1e-3f) << "east is 1 unit to the wall, so north (the first free ray) wins";
    // 3 - 0.4 = 2.6.
    EXPECT_NEAR(chosen.y, 2.6f, 1e-3f) << "the roaming distance less the radius";

    // Two seconds, ten times the idle time of 0.2, so the free animal has had time to set off.
    world.StepFrames(120, 1.f / 60.f);
    EXPECT_NEAR(boxed.position().x, 0.f, 1e-4f);
    EXPECT_NEAR(boxed.position().y, 0.f, 1e-4f);
    EXPECT_GT((free.position() - Engine::Vec3{20.f, 0.f, 0.f}).Magnitude(), 0.5f) << "it walked";
}

}  // namespace
}  // namespace Duskreach::Dungeon

/*
 * Runs the dislocation step, which moves the player to the aim after an optional delay, either
 * over a duration or at once. The step reports completion when it starts, so the tests step the
 * world by hand and read positions and visuals at chosen frames. A fixture supplies the player and
 * a visual that leaves a marker component, and one test swaps in a pooled visual to follow it out
 * of the pool and back. The remaining tests put a wall in the way and use a user that is not the
 * player.
 */
#include "abilities/effects/add_dislocation_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/impact_effect.h"
#include "engine/assets/assets.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/particle_system.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;
// At 0.05 s a frame, a delay of 0.2 s is 4 frames and a slide of 0.3 s is 6.
constexpr float kFrame = 0.05f;

// A marker the visual template leaves wherever it is made.
class Burst : public Engine::Component {};

class AddDislocationEffectTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the Step here already includes the player.
    AddDislocationEffectTest() {
        Foundation::Prefabs::Register("TestBurst", [](Engine::Object& root, const Engine::Asset&) { root.AddComponent<Burst>(); });
        Engine::Asset a;
        a.type = "TestBurst";
        a.address = "Vfx/TestBurst";
        Engine::Assets::Register(a);
        world.Step(kFrame);
    }
    // Adds the type and the obstacle layer to whatever the test passes, so Step({}) asks for no
    // delay, no duration and no visual.
    std::shared_ptr<AbilityEffect> Step(Engine::Json fields) {
        fields["type"] = "AddDislocationEffect";
        fields["obstacleLayer"] = {"Default"};
        return AbilityFactory::ReadAbilityEffect(fields);
    }
    std::vector<Vec3> Bursts() {
        std::vector<Vec3> at;
        for (Burst* b : world.FindObjectsOfType<Burst>()) at.push_back(b->object().position());
        return at;
    }

    Engine::World world;
    // Must stay above the player, which is built with a pointer to it.
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
};

TEST_F(AddDislocationEffectTest, AfterItsDelayThePlayerSlidesToTheAimWithAVisualAtBothEnds) {
    auto step = Step({{"initialDislocationDelay", 0.2}, {"dislocationDuration", 0.3}, {"hasVfx", true}, {"vfxPrefab", "Vfx/TestBurst"},
                      {"vfxSize", 2.0}, {"playOnStart", true}, {"playOnEnd", true}});
    int finished = 0;
    step->StartEffect(std::make_shared<AbilityData>(player.object, Vec3{3.f, 0.f, 0.f}), [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "completes at once";
    // 3 frames are 0.15 s, short of the 0.2 s delay. The 2 after that reach 0.25 s, when the start
    // visual is out, and the next 3 reach 0.4 s, partway through the slide. The last 6 end at 0.7
    // s, past its end at about 0.5 s.
    world.StepFrames(3, kFrame);
    EXPECT_TRUE(Bursts().empty()) << "nothing during the delay";
    EXPECT_FLOAT_EQ(player.object->position().x, 0.f);
    world.StepFrames(2, kFrame);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_FLOAT_EQ(Bursts()[0].x, 0.f) << "where the player stood";
    world.StepFrames(3, kFrame);
    EXPECT_GT(player.object->position().x, 0.2f);
    EXPECT_LT(player.object->position().x, 2.8f) << "on the way";
    world.StepFrames(6, kFrame);
    EXPECT_NEAR(player.object->position().x, 3.f, 1e-4f);
    const std::vector<Vec3> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 2u);
    // The larger x is taken so that the test does not depend on the order in which the two markers
    // are found.
    EXPECT_NEAR(std::max(bursts[0].x, bursts[1].x), 3.f, 1e-4f) << "and where it arrived";
    for (Burst* b : world.FindObjectsOfType<Burst>()) EXPECT_FLOAT_EQ(b->object().localScale().y, 2.f);
}

// A pooled visual at the dash's ends goes back to its pool when its burst is over: kept shown,
// each dash held two, and a full pool left the melee hits with no sparks.
TEST_F(AddDislocationEffectTest, ItsPooledVisualsGoBackToThePoolOnceTheirBurstIsOver) {
    Foundation::PoolManager::InitializeOnLoad();
    Engine::ComponentTypes::Register<ImpactEffect>("ImpactEffect");
    Foundation::Prefabs::Register("TestSpark", [](Engine::Object& root, const Engine::Asset&) {
        root.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{.duration = 0.3f});
        root.AddComponent<ImpactEffect>();
    });
    Engine::Asset a;
    a.type = "TestSpark";
    a.address = "Impacts/TestSpark";
    Engine::Assets::Register(a);
    auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
    Foundation::PoolManager::Pool row;
    row.poolAddress = "Impacts/TestSpark";
    row.poolSize = 2;
    row.componentType = "ImpactEffect";
    row.preloadPrefab = true;
    pools.poolArray.push_back(row);
    world.Step(kFrame);
    // Counts the visuals in use: the search also takes in the inactive ones waiting in the pool,
    // and each active one adds 1.
    auto shown = [&] {
        int n = 0;
        for (ImpactEffect* e : pools.object().GetComponentsInChildren<ImpactEffect>(true)) n += e->object().activeInHierarchy();
        return n;
    };
    auto step = Step({{"dislocationDuration", 0.1}, {"hasVfx", true}, {"pooled", true}, {"vfxPrefabKey", "Impacts/TestSpark"},
                      {"playOnStart", true}, {"playOnEnd", true}});
    // Three dashes with a visual at both ends ask for six from a pool of two, so they have to be
    // reused. The aim alternates between x = 2 and x = 0 to give each dash a distance to cover.
    for (int dash = 0; dash < 3; ++dash) {
        step->StartEffect(std::make_shared<AbilityData>(player.object, Vec3{dash % 2 ? 0.f : 2.f, 0.f, 0.f}), [] {});
        // 0.15 s is past the 0.1 s slide but within the 0.3 s burst. The 10 frames after it bring
        // the dash to 0.65 s, when the visual played at the end is over too.
        world.StepFrames(3, kFrame);
        EXPECT_GE(shown(), 1) << "dash " << dash << ": shown where it starts and ends";
        world.StepFrames(10, kFrame);
        EXPECT_EQ(shown(), 0) << "dash " << dash << ": back in the pool";
    }
    Foundation::PoolManager::InitializeOnLoad();
    Foundation::Prefabs::Unregister("TestSpark");
}

// A teleport or slide aimed past a wall put the player on its far side, outside the floor.
TEST_F(AddDislocationEffectTest, TeleportsAtOnceButNeverThroughAWall) {
    struct Case {
        const char* name;
        bool wall;
        float expectedX;
    };
    // The wall is 1 wide around x = 2.5, so its near face is at 2 and the player stops 0.4 before
    // it, at 1.6. The aim at 4 lies beyond the far face at 3.
    for (const Case& c : {Case{"open floor", false, 4.f}, Case{"wall at 2.5", true, 2.f - 0.4f}}) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture's player, so each puts it back at the origin first.
        player.object->SetPosition({});
        Engine::Object* wall = nullptr;
        if (c.wall) {
            wall = &world.CreateObject("Wall");
            wall->SetPosition({2.5f, 0.f, 0.f});
            wall->AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 10.f}});
        }
        world.Step(kFrame);
        Step({})->StartEffect(std::make_shared<AbilityData>(player.object, Vec3{4.f, 0.f, 0.f}), {});
        world.StepFrames(2, kFrame);
        EXPECT_NEAR(player.object->position().x, c.expectedX, 1e-3f);
        if (wall) world.Destroy(*wall);
    }
}

TEST_F(AddDislocationEffectTest, MovesOnlyThePlayer) {
    Engine::Object& other = world.CreateObject("Other");
    int finished = 0;
    Step({})->StartEffect(std::make_shared<AbilityData>(&other, Vec3{4.f, 0.f, 0.f}), [&] { ++finished; });
    world.StepFrames(3, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(other.position().x, 0.f);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects

/*
 * Exercises erosion on pooled objects in a simulated world: an effect activated on an enemy takes
 * a share of its maximum hit points once a second, and a tick that kills starts the same erosion
 * on living enemies in range. The fixture prepares the pools before an effect is activated.
 * Enemies made through its helper report their hits into one shared list, which the tests read
 * after advancing the clock in steps of 0.02 s.
 */
#include "combat/erode_visual_effect.h"

#include "foundation/shared/damage_result.h"
#include "combat/erode_effect.h"
#include "combat/reaction_prefabs.h"
#include "engine/assets/assets.h"
#include "foundation/pools/pool_manager.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

class ErosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool manager is reached through a static Instance(), so this static call runs before
        // and after each test to keep one world's pools out of the next.
        Foundation::PoolManager::InitializeOnLoad();
        ReactionPrefabs::Register();
        auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        pools.poolArray = ReactionPrefabs::PoolRows(8);
        // The rows are assigned after the component is added, so a frame runs before a test asks
        // the pools for an object.
        world.Step(0.02f);
        erode.damagePercentage = 5.f;
        erode.duration = 3.f;
        erode.tickInterval = 1.f;
        erode.infectionRange = 2.f;
        erode.erodeKey = "Reactions/Erode";
    }
    void TearDown() override { Foundation::PoolManager::InitializeOnLoad(); }
    FightingEntity& Enemy(Engine::Vec2 at, int hp = 1000) {
        enemies.push_back(MakeFightingEntity(world, {.table = &table, .hitPoints = hp, .name = "Enemy"}));
        FightingEntity& e = enemies.back();
        Testing::AddBody(e, kit, {.position = at});
        // The handler keeps a reference to e, so the entity must stay at one address while later
        // enemies are added; the std::list guarantees that, where a vector could move its
        // elements.
        listening += e.events->OnTakeDamage.Subscribe([this, &e](float, int, const DamageResult& r) {
            ticks.push_back({e.object, r.damageAmount, world.clock().time});
        });
        return e;
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose a step: 3.5 s gives 175 steps.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    struct Tick {
        Engine::Object* who;
        int amount;
        double at;
    };
    Engine::World world;
    Testing::ElementKit kit;
    ErodeEffect erode;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::HP, {1000}}});
    FightingEntity player = MakeFightingEntity(world, {.table = &table, .playerTag = true, .name = "Player"});
    std::list<FightingEntity> enemies;
    std::vector<Tick> ticks;
    // Declared last and so destroyed first, while the enemies and the tick list its handlers refer
    // to still exist.
    Engine::Connections listening;
};

TEST(ErosionDamageTest, AShareOfMaximumHitPointsAndAQuarterOfItOnABoss) {
    EXPECT_EQ(ErodeVisualEffect::TickDamage(0.05f, 1000, false), 50);
    // A quarter of 50 is 12.5, and the expected 12 shows that the half is not rounded up.
    EXPECT_EQ(ErodeVisualEffect::TickDamage(0.05f, 1000, true), 12);
}

TEST_F(ErosionTest, ThreeTicksOneSecondApartThenItHides) {
    FightingEntity& target = Enemy({0.f, 0.f});
    const double start = world.clock().time;
    erode.ActivateReactionEffect(player.stats, target.object->GetComponent<ElementHandler>(), ReactionType::Erode);
    Seconds(3.5f);
    ASSERT_EQ(ticks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ticks[static_cast<std::size_t>(i)].amount, 50);
        // Ticks are due at 1, 2 and 3 s; the tolerance leaves room for a tick landing one 0.02 s
        // frame late.
        EXPECT_NEAR(ticks[static_cast<std::size_t>(i)].at - start, i + 1.0, 0.03);
    }
    EXPECT_EQ(target.health->GetCurrentHp(), 850);
    EXPECT_EQ(Foundation::PoolManager::Instance()->PoolCount("Reactions/Erode"), 1);
}

TEST_F(ErosionTest, OnlyAKillingTickSpreadsToTheLivingAround) {
    FightingEntity& target = Enemy({0.f, 0.f});
    // Only the current hit points drop, the maximum stays 1000. Each tick is therefore still 50,
    // and 60 goes to 10 and then to 0 on the second tick.
    target.health->SetCurrentHp(60);
    FightingEntity& near = Enemy({1.f, 0.f});
    FightingEntity& far = Enemy({6.f, 0.f});
    FightingEntity& survivor = Enemy({20.f, 0.f});
    // One unit from the survivor, well within the infection range of 2, so distance cannot be the
    // reason it takes no ticks. The survivor itself ends at 850 after three ticks.
    FightingEntity& survivorsNeighbour = Enemy({21.f, 0.f});
    // The enemy's own death rule: 0 hit points ends it.
    Engine::Connections listening;
    listening += target.events->OnTakeDamage.Subscribe([&](float, int hp, const DamageResult&) {
        if (hp <= 0) {
            target.health->KillEntity();
            target.events->InvokeDestroyEvent(false, 1);
        }
    });
    erode.ActivateReactionEffect(player.stats, target.object->GetComponent<ElementHandler>(), ReactionType::Erode);
    erode.ActivateReactionEffect(player.stats, survivor.object->GetComponent<ElementHandler>(), ReactionType::Erode);
    Seconds(3.2f);
    // Target: 50 at 1 s, the killing tick at 2 s; the spread erosion on its neighbour ticks at 3 s.
    int nearTicks = 0, farTicks = 0, neighbourTicks = 0;
    for (const Tick& t : ticks) {
        nearTicks += t.who == near.object;
        farTicks += t.who == far.object;
        neighbourTicks += t.who == survivorsNeighbour.object;
    }
    EXPECT_TRUE(target.health->IsDead());
    EXPECT_EQ(nearTicks, 1);
    EXPECT_EQ(farTicks, 0);
    EXPECT_EQ(neighbourTicks, 0) << "ticks that do not kill spread nothing";
}

}  // namespace
}  // namespace Duskreach::Combat

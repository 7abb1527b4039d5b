/*
 * Follows single pickups through physics steps and checks where they are, how fast they fly and
 * whether they reach the bag. The fixture loads the run scene, sets up one small pool and points
 * the static Foundation::runCharacterFinder at its own player, from whom distances are measured.
 * Time passes only through world.Step() and Seconds(), in steps of 0.02 s, and the expected speeds
 * depend on that step. The finder and the item cache outlive the test's world, so TearDown() puts
 * both back.
 */
#include "items/pickup.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/settings.h"
#include "items/drop_data.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/pickup_spawner.h"
#include "items/pickup_template.h"
#include "player/character.h"
#include "support/code_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Duskreach::Items {
namespace {

// FindPlayer() is a free function with no access to the fixture, so the player reaches it through
// this variable; null means that there is no player.
Engine::Object* thePlayer = nullptr;

Foundation::CurrentCharacter FindPlayer() {
    if (!thePlayer) return {};
    return {thePlayer->GetComponent<Player::Character>(), thePlayer};
}

// A pickup next to a standing player: it pops out, hops back once within reach, chases and is
// collected on touch.
class PickupMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::exchange(Items::LookupCache, {});
        auto ore = std::make_shared<InventoryUnit>();
        ore->ItemID = "Ore";
        ore->itemName = "Ore";
        ore->MaxStack = 999;
        ore->canBeCarriedInBag = true;
        Items::LookupCache["Ore"] = ore;
        world.scenes().Register(std::string(Foundation::Settings::runSceneName), nullptr);
        world.scenes().Load(Foundation::Settings::runSceneName);
        world.Step(0.02f);
        Foundation::PoolManager::InitializeOnLoad();
        PickupTemplate::Register();
        Testing::RegisterCodeAsset(PickupTemplate::kType, PickupSpawner::kPickupPoolKey, Engine::Json::object());
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = {
            Testing::PreloadedPoolRow(PickupSpawner::kPickupPoolKey, 4, "Pickup")};
        Engine::Object& player = world.CreateObject("Player");
        player.SetTag(std::string(Foundation::Settings::playerTag));
        // Without gravity the player stays at the origin, so a pickup's x is also its distance.
        player.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
        player.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
        player.AddComponent<Player::Character>();
        thePlayer = &player;
        previousFinder_ = std::exchange(Foundation::runCharacterFinder, &FindPlayer);
        world.Step(0.02f);
        data.dropId = "Ore";
        data.pickedInInventory = true;
        // A pop of 0.1 s takes about five steps, so the tests soon get past it.
        data.popupDuration = 0.1f;
        data.heightY = 0.f;
    }
    void TearDown() override {
        Foundation::runCharacterFinder = previousFinder_;
        thePlayer = nullptr;
        Foundation::PoolManager::InitializeOnLoad();
        Items::LookupCache = std::move(saved_);
    }
    Pickup& Drop(Engine::Vec3 at) {
        Pickup* p = Foundation::PoolManager::Instance()->GetFromPool<Pickup>(PickupSpawner::kPickupPoolKey, at);
        // With a range of 0 the pickup settles exactly at the given point. It is set before
        // InitializeDrop() starts the drop.
        p->dropRange = 0.f;
        p->InitializeDrop(&data, 0, 0);
        return *p;
    }
    // Fifty steps make a second. The added half rounds to the nearest step, so a product that
    // falls just short of 10 still gives 10.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }
    static float Speed(const Pickup& p) {
        const Engine::Vec2 v = p.rb->velocity();
        return std::sqrt(v.x * v.x + v.y * v.y);
    }
    void FillBag() {
        Inventory& bag = InventoriesManager::Instance().BagInventory();
        for (int i = bag.FilledSlots(); i < bag.slotCount(); ++i) {
            InventoryUnit filler;
            // Each filler gets its own id, so that no two share a stack and leave a slot open.
            filler.ItemID = "Filler" + std::to_string(i);
            bag.AddItem(filler, 1);
        }
    }

    Engine::World world;
    DropData data;
    std::unordered_map<std::string, Items::Definition> saved_;
    Foundation::CurrentCharacterFinder previousFinder_ = nullptr;
};

TEST_F(PickupMotionTest, WithinReachItHopsBackThenChasesFasterEveryStepAndLandsInTheBag) {
    Pickup& pickup = Drop({4.f, 0.f, 0.f});
    Seconds(0.2f);
    EXPECT_TRUE(pickup.hasBeenPickedup()) << "4 units is within the reach of 5";
    float farthest = 0.f;
    // From 4 a hop of 2 ends near 6. The maximum is kept over 30 steps because the pickup turns
    // back towards the player afterwards.
    for (int i = 0; i < 30; ++i) {
        world.Step(0.02f);
        farthest = std::max(farthest, pickup.object().position().x);
    }
    EXPECT_NEAR(farthest, 6.f, 0.1f) << "it hopped 2 units away from the player";
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.02f);
        speeds.push_back(Speed(pickup));
    }
    // The gain of 0.25 is per step of 0.02 s, so another step length would need another number
    // here.
    for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i] - speeds[i - 1], 0.25f, 1e-3f);
    Seconds(2.f);
    EXPECT_FALSE(pickup.object().activeSelf()) << "collected on touch";
    EXPECT_EQ(InventoriesManager::Instance().BagInventory().QuantityOf("Ore"), 1);
}

TEST_F(PickupMotionTest, AFullBagHoldsAFlyingPickupWhereItIsUntilThereIsRoom) {
    Pickup& pickup = Drop({4.f, 0.f, 0.f});
    // This matches the 0.2 s and 30 steps after which the test above finds the chase under way.
    Seconds(0.8f);
    ASSERT_GT(Speed(pickup), 0.f);
    FillBag();
    // One step lets the pickup react to the full bag before its place is noted.
    world.Step(0.02f);
    const Engine::Vec3 held = pickup.object().position();
    Seconds(1.f);
    EXPECT_EQ(Speed(pickup), 0.f);
    EXPECT_NEAR(pickup.object().position().x, held.x, 0.05f);
    EXPECT_TRUE(pickup.object().activeSelf());
    // One free slot is enough, and the pickup resumes without a further call.
    InventoriesManager::Instance().BagInventory().ClearSlot(0);
    Seconds(2.f);
    EXPECT_FALSE(pickup.object().activeSelf());
    EXPECT_EQ(InventoriesManager::Instance().BagInventory().QuantityOf("Ore"), 1);
}

TEST_F(PickupMotionTest, OutOfReachItWaitsUntilCollectedOnPurpose) {
    // At 9 units, beyond the reach of 5, a second is ample time for a pickup that wrongly chases
    // to show it.
    Pickup& far = Drop({9.f, 0.f, 0.f});
    Seconds(1.f);
    EXPECT_FALSE(far.hasBeenPickedup());
    EXPECT_NEAR(far.object().position().x, 9.f, 0.01f);
    far.Collect();
    Seconds(2.f);
    EXPECT_FALSE(far.object().activeSelf()) << "collected on purpose from any distance";
}

}  // namespace
}  // namespace Duskreach::Items

/*
 * Drives a PotionStore through pickup and use events and reads the results off its overlay and two
 * texts. The store keeps a count of one potion type and a cooldown that blocks drinking until game
 * time has run it off. The overlay shows both: full when the store is empty, shrinking with the
 * time left, and clear when a potion is ready. Game time moves only when a test steps the world.
 */
#include "items/potion_store.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "items/inventories_manager.h"
#include "items/potion.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Foundation::GameStaticEvents;

class PotionStoreTest : public ::testing::Test {
protected:
    PotionStoreTest() {
        auto potion = std::make_shared<Potion>();
        potion->ItemID = "HealthPotion";
        potion->potionType = PotionType::HealthPotion;
        potion->cooldown = 10.f;
        potion->MaxStack = 99;
        Engine::Object& o = world.CreateObject("HealthPotions");
        store = &o.AddComponent<PotionStore>();
        store->overlay = &world.CreateObject("Overlay", &o).AddComponent<Engine::Image>();
        store->potionCountText = &world.CreateObject("Count", &o).AddComponent<Engine::Text>();
        store->potionCooldownText = &world.CreateObject("Cooldown", &o).AddComponent<Engine::Text>();
        store->SetPotion(potion);
        // The cooldown test changes this value in the shared manager, so the fixture starts from
        // 0.
        InventoriesManager::Instance().PotionCdReduction = 0.f;
        world.Step(0.02f);
    }
    // Seconds of game time until the cooldown ends.
    float CooldownLasts() {
        float t = 0.f;
        // Giving up at 20 s makes a cooldown that never ends fail instead of hang. The result is
        // exact to about one step, hence the tolerance of 0.1.
        for (; store->onCooldown && t < 20.f; t += 0.05f) world.Step(0.05f);
        return t;
    }

    Engine::World world;
    PotionStore* store = nullptr;
};

TEST_F(PotionStoreTest, PickupsOfItsOwnTypeAddUpToTheMaximum) {
    EXPECT_FLOAT_EQ(store->overlay->fillAmount(), 1.f) << "an empty store is covered";
    GameStaticEvents::InvokePotionPickupEvent(PotionType::ManaPotion, 5);
    EXPECT_EQ(store->GetPotionQuantity(), 0);
    GameStaticEvents::InvokePotionPickupEvent(PotionType::HealthPotion, 97);
    EXPECT_FLOAT_EQ(store->overlay->fillAmount(), 0.f);
    // 97 + 5 would be 102; the count stops at the potion's MaxStack.
    GameStaticEvents::InvokePotionPickupEvent(PotionType::HealthPotion, 5);
    EXPECT_EQ(store->GetPotionQuantity(), 99);
    EXPECT_EQ(store->potionCountText->text(), "99");
}

TEST_F(PotionStoreTest, DrinkingStartsTheCooldownShortenedByTheReduction) {
    struct Case {
        float reduction;
        float lasts;
    };
    // The reduction is a share: 10 s × (1 - 0.3) = 7 s. A share above 1 would make the time
    // negative, which counts as no cooldown.
    for (const Case c : {Case{0.f, 10.f}, Case{0.3f, 7.f}, Case{1.5f, 0.f}}) {
        SCOPED_TRACE(c.reduction);
        InventoriesManager::Instance().PotionCdReduction = c.reduction;
        // Starting from two leaves one after the drink, so the overlay can end clear.
        store->SetQuantity(2);
        GameStaticEvents::InvokePotionUsedEvent(PotionType::HealthPotion);
        EXPECT_EQ(store->GetPotionQuantity(), 1);
        EXPECT_NEAR(CooldownLasts(), c.lasts, 0.1f);
        EXPECT_EQ(store->potionCooldownText->text(), "");
        EXPECT_FLOAT_EQ(store->overlay->fillAmount(), 0.f);
    }
}

TEST_F(PotionStoreTest, NothingIsDrunkDuringTheCooldownNorFromAnEmptyStore) {
    store->SetQuantity(2);
    store->UsePotion();
    // Fifty steps take one second off the ten: 9.0 is shown and 9 / 10 of the overlay remains.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_EQ(store->potionCooldownText->text(), "9.0");
    EXPECT_NEAR(store->overlay->fillAmount(), 0.9f, 0.01f);
    store->UsePotion();
    EXPECT_EQ(store->GetPotionQuantity(), 1) << "the cooldown runs";
    CooldownLasts();
    store->UsePotion();
    CooldownLasts();
    EXPECT_EQ(store->GetPotionQuantity(), 0);
    EXPECT_FLOAT_EQ(store->overlay->fillAmount(), 1.f) << "covered again once empty";
    // With nothing to drink, the call must not start a cooldown either.
    store->UsePotion();
    EXPECT_FALSE(store->onCooldown);
}

TEST_F(PotionStoreTest, StoredPotionsComeIntoTheStoreUpToItsMaximum) {
    InventoriesManager& inventories = InventoriesManager::Instance();
    ASSERT_TRUE(inventories.MainInventory().AddItem(*store->potion, 10));
    // 95 leaves room for 4 of the 10 stored potions, so 6 remain.
    store->SetQuantity(95);
    store->TakeStoredPotions();
    EXPECT_EQ(store->GetPotionQuantity(), 99);
    EXPECT_EQ(inventories.QuantityInInventory("HealthPotion"), 6) << "what does not fit stays stored";
}

}  // namespace
}  // namespace Duskreach::Items

/*
 * Checks the life of a component of which one instance is in charge: made on first access, kept
 * across scene loads, defended against later copies and replaceable once destroyed. Wallet counts
 * its create and destroy hooks in static counters, and each test reads them next to the state of
 * the world. World.Step is called after a load or a destroy, before the tests look at what became
 * of the objects.
 */
#include "engine/save/persistent_singleton.h"

#include "engine/save/save_participant.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Engine {
namespace {

class Wallet : public PersistentSingleton<Wallet>, public SaveParticipant {
public:
    static constexpr const char* kObjectName = "Wallet";
    static inline int created = 0;
    static inline int destroyed = 0;

    std::string GetGuid() const override { return "TestPlayerID_Rozuvov"; }
    std::string OnSave() override { return std::to_string(coins); }
    // Reads the plain decimal text OnSave writes; std::stoi throws if the text does not start with
    // a number.
    void OnLoad(const std::string& text) override { coins = std::stoi(text); }
    bool IsSceneIndependent() const override { return true; }

    int coins = 0;

protected:
    // These hooks stand for the instance in charge: a duplicate raises neither counter.
    void OnInstanceCreate() override { ++created; }
    void OnInstanceDestroy() override { ++destroyed; }
};

class PersistentSingletonTest : public ::testing::Test {
protected:
    PersistentSingletonTest() {
        // The counters are static and outlive each test's World, so they start from zero here.
        Wallet::created = 0;
        Wallet::destroyed = 0;
        world.scenes().Register("TownScene", nullptr);
        world.scenes().Register("MainGameScene", nullptr);
    }
    World world;
};

TEST_F(PersistentSingletonTest, TheFirstAccessCreatesTheOneInstanceAndItSurvivesSceneLoads) {
    EXPECT_FALSE(Wallet::HasInstance());
    EXPECT_EQ(Wallet::TryInstance(), nullptr);
    Wallet& wallet = Wallet::Instance();
    EXPECT_EQ(&Wallet::Instance(), &wallet);
    EXPECT_EQ(Wallet::created, 1);
    EXPECT_EQ(wallet.object().name(), "Wallet");
    // A new instance would hold 0, so finding 40 after two scene loads shows that the same one
    // lived on.
    wallet.coins = 40;

    world.scenes().Load("TownScene");
    world.Step(0.016f);
    world.scenes().Load("MainGameScene");
    world.Step(0.016f);
    ASSERT_TRUE(Wallet::HasInstance());
    EXPECT_EQ(Wallet::Instance().coins, 40);
    EXPECT_EQ(Wallet::Instance().object().sceneName(), Scenes::kSurvivorScene);
    EXPECT_TRUE(SaveParticipant::IsLive(&wallet));
}

TEST_F(PersistentSingletonTest, ALaterDuplicateDestroysItselfAndTheFirstStaysInCharge) {
    Wallet& first = Wallet::Instance();
    first.coins = 7;
    Object& placed = world.CreateObject("PlacedInScene");
    // Adding the component directly goes round Instance(), which is how a second one can arise. It
    // is known as a duplicate at once, but its object goes only with the next step.
    Wallet& copy = placed.AddComponent<Wallet>();
    EXPECT_TRUE(copy.isDuplicate());
    EXPECT_EQ(&Wallet::Instance(), &first);
    EXPECT_FALSE(SaveParticipant::IsLive(&copy));  // its empty wallet never reaches a save
    world.Step(0.016f);
    EXPECT_EQ(world.Find("PlacedInScene"), nullptr);
    EXPECT_EQ(Wallet::created, 1);
    EXPECT_EQ(Wallet::destroyed, 0);  // the duplicate's end is not the instance's
    EXPECT_EQ(Wallet::Instance().coins, 7);
}

TEST_F(PersistentSingletonTest, AnInstanceUnderAParentIsLiftedToTheRootToSurvive) {
    Object& parent = world.CreateObject("Managers");
    Object& holder = world.CreateObject("WalletHolder", &parent);
    holder.AddComponent<Wallet>();
    // The lift happens while the component is being added; no step is needed.
    EXPECT_TRUE(holder.HasNoParent());
    world.scenes().Load("TownScene");
    world.Step(0.016f);
    EXPECT_TRUE(Wallet::HasInstance());
}

TEST_F(PersistentSingletonTest, DestroyingTheInstanceEmptiesTheSlotForANewOne) {
    Wallet& first = Wallet::Instance();
    world.Destroy(first.object());
    world.Step(0.016f);
    EXPECT_FALSE(Wallet::HasInstance());
    EXPECT_EQ(Wallet::destroyed, 1);
    // Called only for its effect: the empty slot makes this access create a second instance.
    Wallet::Instance();
    EXPECT_EQ(Wallet::created, 2);
}

}  // namespace
}  // namespace Duskreach::Engine

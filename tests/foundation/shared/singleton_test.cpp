/*
 * Checks the rules of a component that registers itself in one static slot per type: the first
 * instance keeps the slot, a later one has its object destroyed, and destroying the registered one
 * frees the slot. The slot outlives any single world, so the fixture empties it around each test.
 */
#include "foundation/shared/singleton.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class Manager : public Singleton<Manager> {
public:
    int created = 0;

protected:
    // The base version has to run as well, because an override that left it out would skip the
    // base class's own work at creation.
    void OnCreate() override {
        Singleton<Manager>::OnCreate();
        ++created;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Manager::InitializeOnLoad(); }
    // TearDown runs before the fixture's members are destroyed, so the slot is already empty when
    // the world goes.
    void TearDown() override { Manager::InitializeOnLoad(); }
    Engine::World world;
};

TEST_F(SingletonTest, ASecondInstanceDestroysItsOwnObjectAtTheEndOfTheFrame) {
    Engine::Object& first = world.CreateObject("first");
    Manager& a = first.AddComponent<Manager>();
    Engine::Object& second = world.CreateObject("second");
    second.AddComponent<Manager>();
    // The handle can still be asked once the object is gone; the plain reference must not be used
    // after the step below.
    Engine::ObjectHandle secondHandle(second);

    EXPECT_EQ(Manager::Instance(), &a);
    EXPECT_TRUE(second.destroying());
    EXPECT_TRUE(secondHandle) << "the duplicate lives until the end of the frame";
    world.Step(0.02f);
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Manager::Instance(), &a) << "destroying the duplicate leaves the slot alone";
}

TEST_F(SingletonTest, DestroyingTheRegisteredInstanceEmptiesTheSlot) {
    Engine::Object& first = world.CreateObject("first");
    first.AddComponent<Manager>();
    world.Destroy(first);
    world.Step(0.02f);
    EXPECT_EQ(Manager::Instance(), nullptr);

    Engine::Object& next = world.CreateObject("next");
    Manager& b = next.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &b);
    EXPECT_FALSE(next.destroying());
}

TEST_F(SingletonTest, OnlyARootManagerSurvivesSceneLoads) {
    Engine::Object& root = world.CreateObject("root");
    root.AddComponent<Manager>();
    EXPECT_EQ(root.sceneName(), Engine::Scenes::kSurvivorScene);

    // Without emptying the slot, the child's manager would count as a duplicate of the one on
    // root, and its scene would say nothing about the parent rule.
    Manager::InitializeOnLoad();
    Engine::Object& parent = world.CreateObject("parent");
    Engine::Object& child = world.CreateObject("child", &parent);
    child.AddComponent<Manager>();
    EXPECT_NE(child.sceneName(), Engine::Scenes::kSurvivorScene);
}

}  // namespace
}  // namespace Duskreach::Foundation

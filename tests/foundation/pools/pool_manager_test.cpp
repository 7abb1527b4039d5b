/*
 * Covers how PoolManager hands out, refuses, grows and empties its pools, using a small Spark
 * component and a template built for it. An object counts as in use while it is active: the tests
 * switch it on themselves after a take and free it with SetActive(false). Pools are built in the
 * first frame and preloads finish after that, so tests which need a completed preload step the
 * world once more. PoolCount includes objects in use as well as free ones.
 */
#include "foundation/pools/pool_manager.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/prefabs.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Foundation {
namespace {

std::vector<const Engine::Object*>* g_ticked = nullptr;

struct Spark : Engine::Component {
    // Records the visiting order only while a test has set g_ticked; otherwise it does nothing.
    void Tick() override {
        if (g_ticked) g_ticked->push_back(&object());
    }
};

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PoolManager::InitializeOnLoad();
        Engine::ComponentTypes::Register<Spark>("Spark");
        // Sets the template's scale from the asset. The assets registered below carry 2, so a
        // fresh copy has scale (2, 1, 1).
        Prefabs::Register("PoolTestSpark", [](Engine::Object& root, const Engine::Asset& asset) {
            root.AddComponent<Spark>();
            root.SetLocalScale({asset.data.value("scale", 1.f), 1.f, 1.f});
        });
        for (const char* address : {"Spark", "Ember", "Smoke"}) {
            Engine::Asset a;
            a.type = "PoolTestSpark";
            a.address = address;
            a.data = Engine::Json{{"scale", 2.f}};
            Engine::Assets::Register(a);
        }
    }
    void TearDown() override {
        PoolManager::InitializeOnLoad();
        Prefabs::Unregister("PoolTestSpark");
        Engine::Assets::Reset();
    }

    // Rows must be in poolArray before the step that builds the pools. After this one step a
    // preload is requested but not yet complete.
    PoolManager& Make(std::vector<PoolManager::Pool> rows) {
        PoolManager& pools = world.CreateObject("Pools").AddComponent<PoolManager>();
        pools.poolArray = std::move(rows);
        world.Step(0.02f);  // the pools are built at the first frame
        return pools;
    }
    static PoolManager::Pool Row(const char* address, int size, bool disposable = false) {
        PoolManager::Pool row;
        row.poolAddress = address;
        row.poolSize = size;
        row.componentType = "Spark";
        row.preloadPrefab = true;
        row.disposable = disposable;
        return row;
    }
    // Switching the object on is what marks it as in use; without it a later take could return the
    // same one. A refused take gives null, which is passed on.
    Spark* TakeAndUse(PoolManager& pools, const char* key) {
        Spark* s = pools.GetFromPool<Spark>(key, {});
        if (s) s->object().SetActive(true);
        return s;
    }

    Engine::World world;
};

TEST_F(PoolManagerTest, AtTheCapWithAllInUseATakeIsRefusedAndNoneIsTakenBack) {
    PoolManager& pools = Make({Row("Spark", 3)});
    Spark* a = TakeAndUse(pools, "Spark");
    Spark* b = TakeAndUse(pools, "Spark");
    Spark* c = TakeAndUse(pools, "Spark");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pools.PoolCount("Spark"), 3);

    Testing::LogCapture log;
    EXPECT_EQ(pools.GetFromPool<Spark>("Spark", {4.f, 5.f, 0.f}, 90.f), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pool Spark is full"));
    for (Spark* s : {a, b, c}) EXPECT_TRUE(s->object().activeSelf()) << "still with its user";
    EXPECT_EQ(pools.PoolCount("Spark"), 3);

    // b sits behind a, which is still in use, so the take has to look past the front of the queue.
    b->object().SetActive(false);
    Spark* again = pools.GetFromPool<Spark>("Spark", {4.f, 5.f, 0.f}, 90.f);
    EXPECT_EQ(again, b) << "a freed one behind a busy front serves";
    EXPECT_EQ(b->object().position(), (Engine::Vec3{4.f, 5.f, 0.f}));
    EXPECT_FLOAT_EQ(b->object().rotationZ(), 90.f);
}

// An object handed out again is visited as a new copy would be, after everything made since its
// first life, so what it did before does not order what it does now.
TEST_F(PoolManagerTest, AnObjectHandedOutAgainIsVisitedAfterObjectsMadeSince) {
    PoolManager& pools = Make({Row("Spark", 3)});
    Spark* a = TakeAndUse(pools, "Spark");
    a->object().SetActive(false);
    Engine::Object& later = world.CreateObject("later");
    later.AddComponent<Spark>();
    // With a alone in the pool and free, the take reuses it instead of making a new one.
    ASSERT_EQ(TakeAndUse(pools, "Spark"), a);
    std::vector<const Engine::Object*> ticked;
    // ticked is a local, so g_ticked is set for one step and cleared before the vector goes away.
    g_ticked = &ticked;
    world.Step(0.02f);
    g_ticked = nullptr;
    EXPECT_EQ(ticked, (std::vector<const Engine::Object*>{&later, &a->object()}));
}

TEST_F(PoolManagerTest, ABusyFrontBelowTheCapGrowsThePoolEvenWithALaterFreeObject) {
    PoolManager& pools = Make({Row("Spark", 3)});
    Spark* a = TakeAndUse(pools, "Spark");
    Spark* b = TakeAndUse(pools, "Spark");
    b->object().SetActive(false);
    // 2 of 3 objects exist and the front one, a, is busy, so a third is made although b is free.
    // Only at the cap is the free one behind the front used.
    Spark* c = pools.GetFromPool<Spark>("Spark", {});
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pools.PoolCount("Spark"), 3);
    // c is put in use so that b is the only free object for the next take.
    c->object().SetActive(true);
    EXPECT_EQ(pools.GetFromPool<Spark>("Spark", {}), b) << "at the cap: the free one, not the oldest in use";
    EXPECT_TRUE(a->object().activeSelf());
}

TEST_F(PoolManagerTest, ATakeBeforeThePreloadCompletesForcesIt) {
    PoolManager& pools = Make({Row("Spark", 2)});
    Testing::LogCapture log;
    EXPECT_NE(pools.GetFromPool("Spark", {}), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Prefab loading not yet completed; force completion: Spark"));
}

TEST_F(PoolManagerTest, EveryTakeRestoresTheTemplateScale) {
    PoolManager& pools = Make({Row("Spark", 1)});
    Spark* s = TakeAndUse(pools, "Spark");
    s->object().SetLocalScale({-2.f, 3.f, 1.f});
    s->object().SetActive(false);
    // With a size of 1 this has to be the same object, so (2, 1, 1) shows that the take reset the
    // (-2, 3, 1) left by its user.
    EXPECT_EQ(pools.GetFromPool<Spark>("Spark", {})->object().localScale(), (Engine::Vec3{2.f, 1.f, 1.f}));
}

TEST_F(PoolManagerTest, AColdKeyLoadsSynchronouslyWithAnErrorAndStillServes) {
    PoolManager::Pool cold = Row("Ember", 2);
    cold.preloadPrefab = false;
    PoolManager& pools = Make({Row("Spark", 2), cold});
    world.Step(0.02f);  // the preload completes
    Testing::LogCapture log;
    EXPECT_NE(pools.GetFromPool("Ember", {}), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefab not loaded in memory, loading it synchronously: Ember"));
    EXPECT_TRUE(pools.IsPooledObjectPreloaded("Ember"));
    // Drops the Ember error, which also contains the word searched for below.
    log.Clear();
    EXPECT_NE(pools.GetFromPool("Spark", {}), nullptr);
    EXPECT_FALSE(log.Contains("Prefab")) << "a preloaded key takes quietly";
}

TEST_F(PoolManagerTest, DisposablePoolsEmptyOnTheFloorsTheIntervalSelects) {
    PoolManager& pools = Make({Row("Spark", 2, true), Row("Ember", 2, false)});
    // Floors 0, 2 and 4 empty the Spark pool, so an odd floor sees the one object made since.
    // Ember is not emptied: once 2 are in use its takes are refused, which TakeAndUse returns as
    // null.
    for (int floor = 0; floor < 6; ++floor) {
        TakeAndUse(pools, "Spark");
        TakeAndUse(pools, "Ember");
        GameStaticEvents::InvokeAdvanceFloorEvent(floor, Dungeon::Biome::Castle);
        world.Step(0.02f);
        EXPECT_EQ(pools.PoolCount("Spark"), floor % 2 == 0 ? 0 : 1) << "floor " << floor;
        EXPECT_GE(pools.PoolCount("Ember"), 1) << "floor " << floor;
    }
    EXPECT_NE(pools.GetFromPool("Spark", {}), nullptr) << "an emptied pool refills on demand";
}

TEST_F(PoolManagerTest, ADisabledManagerHearsNoFloorChange) {
    PoolManager& pools = Make({Row("Spark", 2, true)});
    TakeAndUse(pools, "Spark");
    pools.SetEnabled(false);
    // Floor 0 is one that empties a disposable pool, so the count stays at 1 only if the event is
    // not heard.
    GameStaticEvents::InvokeAdvanceFloorEvent(0, Dungeon::Biome::Castle);
    EXPECT_EQ(pools.PoolCount("Spark"), 1);
}

TEST_F(PoolManagerTest, ADuplicateRowIsLoggedAndTheFirstKept) {
    Testing::LogCapture log;
    PoolManager& pools = Make({Row("Spark", 1), Row("Spark", 5)});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Pool already exists for Spark"));
    TakeAndUse(pools, "Spark");
    // With the second row's size of 5 this take would make another object; the first row's 1
    // refuses it.
    TakeAndUse(pools, "Spark");
    EXPECT_EQ(pools.PoolCount("Spark"), 1);
}

TEST_F(PoolManagerTest, UnservableTakesGiveNone) {
    Testing::LogCapture log;
    PoolManager::Pool missing = Row("NoSuchTemplate", 2);
    PoolManager::Pool zero = Row("Smoke", 0);
    PoolManager::Pool wrongType = Row("Ember", 2);
    wrongType.componentType = "NotOnTheTemplate";
    PoolManager& pools = Make({missing, zero, wrongType});
    EXPECT_EQ(pools.GetFromPool("NotAPool", {}), nullptr);
    EXPECT_EQ(pools.GetFromPool("NoSuchTemplate", {}), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load prefab: NoSuchTemplate"));
    EXPECT_EQ(pools.GetFromPool("Ember", {}), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NotOnTheTemplate"));
    // A limit of 0 still serves one object.
    Spark* s = TakeAndUse(pools, "Smoke");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TakeAndUse(pools, "Smoke"), nullptr) << "its one object is in use";
    s->object().SetActive(false);
    EXPECT_EQ(TakeAndUse(pools, "Smoke"), s);
}

TEST_F(PoolManagerTest, PreloadRequestsLoadOnceAndMakeNoPool) {
    PoolManager& pools = Make({});
    Testing::LogCapture log;
    GameStaticEvents::InvokePreloadPoolableObjectEvent("");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefab key is null or empty"));
    GameStaticEvents::InvokePreloadPoolableObjectEvent("Spark");
    GameStaticEvents::InvokePreloadPoolableObjectEvent("Spark");
    EXPECT_FALSE(pools.IsPooledObjectPreloaded("Spark")) << "not before the load completes";
    world.Step(0.02f);
    EXPECT_TRUE(pools.IsPooledObjectPreloaded("Spark"));
    // A preload request loads the prefab but adds no pool, so a take still finds nothing.
    EXPECT_EQ(pools.GetFromPool("Spark", {}), nullptr) << "no row names it";
}

TEST_F(PoolManagerTest, AStartFillMayPassTheCap) {
    PoolManager::Pool row = Row("Spark", 3);
    row.instantiateOnStart = true;
    row.initialSize = 5;
    PoolManager& pools = Make({row});
    // This second step completes the load, and the 5 of initialSize are made even though poolSize
    // is 3.
    world.Step(0.02f);
    EXPECT_EQ(pools.PoolCount("Spark"), 5);
}

TEST_F(PoolManagerTest, AnObjectItsUserDestroyedLeavesTheQueue) {
    PoolManager& pools = Make({Row("Spark", 1)});
    Spark* s = TakeAndUse(pools, "Spark");
    world.Destroy(s->object());
    world.Step(0.02f);
    // At a cap of 1, a destroyed object that was still counted would block this take.
    Spark* fresh = pools.GetFromPool<Spark>("Spark", {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pools.PoolCount("Spark"), 1);
}

TEST_F(PoolManagerTest, PreparingMakesTheFreeObjectsTheTakesAfterItUse) {
    PoolManager& pools = Make({Row("Spark", 4)});
    pools.Prepare("Spark", 2);
    EXPECT_EQ(pools.PoolCount("Spark"), 2);
    Spark* a = TakeAndUse(pools, "Spark");
    Spark* b = TakeAndUse(pools, "Spark");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pools.PoolCount("Spark"), 2) << "the takes made nothing";

    // One back free: a second preparation counts it and makes only what is missing.
    a->object().SetActive(false);
    // b is in use and a is free, so one more is needed for two free objects: 2 + 1 = 3.
    pools.Prepare("Spark", 2);
    EXPECT_EQ(pools.PoolCount("Spark"), 3);
    // Two are free already and 9 would ask for 7 more, but the limit of 4 leaves room for one.
    pools.Prepare("Spark", 9);
    EXPECT_EQ(pools.PoolCount("Spark"), 4) << "never past the limit";
    pools.Prepare("Unknown", 2);
    EXPECT_EQ(pools.PoolCount("Unknown"), 0);
}

}  // namespace
}  // namespace Duskreach::Foundation

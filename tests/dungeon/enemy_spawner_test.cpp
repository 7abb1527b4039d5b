/*
 * Plays fights on a built test floor and checks their order, timing, spawn places and clearing.
 * The dungeon-built event makes the spawner choose the enemies of the rooms, a room-changed event
 * starts a fight, and a defeat event lets it notice that the last enemy is gone; the tests raise
 * the latter two by hand. The fixture records the static events with the time in now, which
 * advances only through Step, so tests must not step the world directly.
 */
#include "dungeon/enemy_spawner.h"

#include "combat/health.h"
#include "dungeon/door.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/enemy_factory.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "enemies/enemy_template.h"
#include "support/dungeon_kit.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;
constexpr float kFrame = 1.f / 60.f;

// A floor of the test dungeon with pooled enemy bodies; every event of a fight is recorded with
// the time it came.
class EnemySpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Assets::Reset();
        // The listeners below are connected before the spawner exists, so "RoomChanged" is
        // recorded ahead of the events the spawner raises in answer to it.
        Testing::RegisterTestDungeon();
        // Heard before the spawner hears them.
        listening += GameStaticEvents::OnRoomChanged.Subscribe([this](auto) { Record("RoomChanged"); });
        listening += GameStaticEvents::OnEnterCombat.Subscribe([this] { Record("EnterCombat"); });
        listening += GameStaticEvents::OnBossRoomEnter.Subscribe([this](int n) { Record("BossRoomEnter " + std::to_string(n)); });
        listening += GameStaticEvents::OnEnemySpawned.Subscribe([this](Engine::Handle<Enemies::Enemy> e) {
            Record("Spawned");
            // The position is copied at the moment of the spawn, since the enemy may have moved by
            // the time a test looks.
            if (e) spawnedAt.push_back(e->object().position());
        });
        listening += GameStaticEvents::OnBossSpawned.Subscribe([this](auto) { Record("BossSpawned"); });
        listening += GameStaticEvents::OnRoomCleared.Subscribe([this](auto) { Record("Cleared"); });
        Enemies::RegisterEnemyTemplate();
        auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        pools.poolArray = {{.poolAddress = "EnemyTemplate", .poolSize = 80, .componentType = "Enemy"}};
        builder = &world.CreateObject("Builder").AddComponent<DungeonBuilder>();
        builder->roomTemplateListByBiome = Testing::TestTemplateLibrary();
        builder->placementAttemptsPerFrame = 50;
        spawner = &world.CreateObject("Spawner").AddComponent<EnemySpawner>();
        level = Testing::MakeTestFloor("Test");
        // A fixed seed before the build keeps layout and enemy picks repeatable; tests that
        // require more than one enemy in Room1 depend on it.
        Engine::Random::InitState(5);
        bool done = false;
        Engine::Routines::Start(builder->GenerateDungeon(level.get(), [&](bool) { done = true; }));
        for (int i = 0; i < 300 && !done; ++i) Step();
        // Must follow the finished build: in answer to it the spawner fills roomEnemiesCount and
        // roomEnemiesSelected from the placed rooms.
        GameStaticEvents::InvokeDungeonBuiltEvent();

    }
    void TearDown() override {
        // The callbacks capture this and sit on static events, so they are dropped before anything
        // else is taken down.
        listening.Clear();
        DungeonBuilder::InitializeOnLoad();
        EnemySpawner::InitializeOnLoad();
        Foundation::PoolManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    // The clock moves after the step, so an event raised during a step bears the time at which
    // that step began.
    void Step() {
        world.Step(kFrame);
        now += kFrame;
    }
    // Rounds up to whole frames, so a wait is never shorter than asked but can be up to about a
    // frame longer.
    void StepFor(float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) Step();
    }
    void Record(std::string what) { events.push_back({std::move(what), now}); }
    Room& room(const char* id) { return *builder->dungeonBuilderRoomDictionary.Get(id); }
    // True only if every door both blocks and is drawn fully opaque. False therefore means that at
    // least one door is not locked, not that all are open, and a room without doors would count as
    // locked.
    bool DoorsLocked(const char* id) {
        for (Door* door : room(id).instantiatedRoom->Doors())
            if (!door->doorCollider->enabled() || door->look->color().a < 1.f) return false;
        return true;
    }
    // Killing and reporting are separate steps: KillEntity ends the enemy, and the event raised by
    // hand tells the spawner. While others are still alive a report clears nothing; the one for
    // the last enemy does.
    void KillAll() {
        for (Enemies::Enemy* enemy : spawner->GetAliveEnemies()) {
            enemy->health->KillEntity();
            GameStaticEvents::InvokeEnemyDefeatedEvent(enemy, nullptr, 0);
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }

    Engine::World world;
    DungeonBuilder* builder = nullptr;
    EnemySpawner* spawner = nullptr;
    std::shared_ptr<DungeonLevelSO> level;
    std::vector<std::pair<std::string, float>> events;
    std::vector<Engine::Vec3> spawnedAt;
    float now = 0.f;
    Engine::Connections listening;
};

TEST_F(EnemySpawnerTest, AFightRunsInOrderLocksItsDoorsAndOpensThemASecondAfterTheLastDeath) {
    const int count = spawner->roomEnemiesCount.at("Room1").first;
    // With a single enemy there would be no gap between spawns to measure below.
    ASSERT_GT(count, 1);
    EXPECT_EQ(spawner->roomEnemiesSelected.at("Room1").size(), static_cast<std::size_t>(count));
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    const auto names = Names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"RoomChanged", "EnterCombat", "Spawned"}))
        << "the first enemy comes at once";
    EXPECT_FALSE(DoorsLocked("Room1"));
    // Five frames are 0.083 s, short of the 0.1 s delay; the two steps after the check bring it to
    // 0.117 s.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_FALSE(DoorsLocked("Room1"));
    Step();
    Step();
    EXPECT_TRUE(DoorsLocked("Room1")) << "0.1 s after the entry";
    // The first enemy comes at once and later gaps are at most 0.25 s, so this covers all spawns
    // with one gap to spare.
    StepFor(count * 0.25f);
    std::vector<float> spawnTimes;
    for (const auto& [what, at] : events)
        if (what == "Spawned") spawnTimes.push_back(at);
    ASSERT_EQ(spawnTimes.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 1; i < spawnTimes.size(); ++i) {
        // Gaps lie between 0.1 s and 0.25 s, but times are stamped once per frame, so one frame of
        // slack is allowed at either end.
        EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 0.1f - kFrame);
        EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 0.25f + kFrame);
    }
    EXPECT_EQ(spawner->GetAliveEnemies().size(), static_cast<std::size_t>(count));

    KillAll();
    // No step lies between the kills and this check: the room clears inside the last defeat
    // report.
    EXPECT_EQ(Names().back(), "Cleared");
    EXPECT_TRUE(room("Room1").isClearedOfEnemies);
    EXPECT_TRUE(spawner->GetAliveEnemies().empty());
    StepFor(0.9f);
    EXPECT_TRUE(DoorsLocked("Room1"));
    // 0.9 s and 0.15 s make 1.05 s, just past the second that the doors stay shut after a clear.
    StepFor(0.15f);
    EXPECT_FALSE(DoorsLocked("Room1")) << "a second after the clear";

    // A late death report (an enemy struck twice) clears nothing again.
    GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 0);
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    // Counts over the whole record: one clear from the fight, none from the late report or from
    // entering again.
    int clears = 0;
    for (const auto& name : Names()) clears += name == "Cleared";
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(Names().back(), "RoomChanged") << "a cleared room starts no fight";
}

TEST_F(EnemySpawnerTest, AFightMakesItsEnemiesBodiesWhenItStarts) {
    const int count = spawner->roomEnemiesCount.at("Room1").first;
    ASSERT_GT(count, 1);
    Foundation::PoolManager& pools = *Foundation::PoolManager::Instance();
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    // Checked before any step. The pool is set up for 80, yet only this fight's bodies exist, so
    // they are made on demand and not all in advance.
    EXPECT_EQ(pools.PoolCount(kEnemyPool), count) << "all made on the entry, before the later spawns";
    StepFor(count * 0.25f);
    EXPECT_EQ(spawner->GetAliveEnemies().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(pools.PoolCount(kEnemyPool), count) << "the spawns took the bodies made for them";
}

TEST_F(EnemySpawnerTest, TheBossRoomAnnouncesItsBossesAndSpawnsAtItsCellsInTurn) {
    // Floor 1 spawns elites: the boss room is announced with the boss count, and no boss spawns.
    EXPECT_TRUE(spawner->roomEnemiesCount.at("Boss").second);
    EXPECT_EQ(spawner->roomEnemiesCount.at("Boss").first, 2);
    // Replaces the elites picked for floor 1 with three bosses; the false marks them as not elite,
    // and with it a boss spawn is announced. This has to happen before the room is entered.
    spawner->roomEnemiesCount["Boss"] = {3, false};
    spawner->roomEnemiesSelected["Boss"] = std::vector<EnemySpawner::Kind>(3, EnemyKind::Load("Test/Boss"));
    // These kinds were put in after the dungeon-built event, so their assets are loaded by hand,
    // and the routine gets a few frames to finish.
    Engine::Routines::Start(spawner->LoadEnemiesAssets(spawner->roomEnemiesSelected["Boss"]));
    StepFor(0.1f);
    GameStaticEvents::InvokeRoomChangedEvent(&room("Boss"));
    StepFor(1.f);
    const auto names = Names();
    ASSERT_GE(names.size(), 5u) << ::testing::PrintToString(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"RoomChanged", "EnterCombat", "BossRoomEnter 1", "Spawned", "BossSpawned"}));
    // Taken before the summon below, so it holds the three original enemies and not the fourth.
    const auto alive = spawner->GetAliveEnemies();
    ASSERT_EQ(alive.size(), 3u);
    ASSERT_EQ(spawnedAt.size(), 3u);
    const Room& boss = room("Boss");
    const Engine::Vec3 origin = boss.instantiatedRoom->object().position();
    // Cells are relative to the placed room, and half a unit moves a body to the middle of its
    // cell: cell (3, 4) in a room at (10, 0) gives (13.5, 4.5).
    const CellXY cells[] = {boss.spawnPositionArray[0], boss.spawnPositionArray[1], boss.spawnPositionArray[0]};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spawnedAt[static_cast<std::size_t>(i)],
                  (Engine::Vec3{origin.x + cells[i].x + 0.5f, origin.y + cells[i].y + 0.5f, 0.f}))
            << "spawn " << i << " takes cell " << i << " mod 2";
    // A summoned enemy must die too.
    spawner->CreateEnemy(EnemyKind::Load("Test/Boss"), origin, false);
    // The summon bypasses the room's own list, so the number of enemies the fight expects is
    // raised from 3 to 4 to match.
    spawner->IncreaseEnemiesToSpawn(1);
    alive[0]->health->KillEntity();
    alive[1]->health->KillEntity();
    alive[2]->health->KillEntity();
    // One report, naming no enemy, stands for the three deaths.
    GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 0);
    EXPECT_FALSE(room("Boss").isClearedOfEnemies) << "the summoned one is alive";
    KillAll();
    EXPECT_TRUE(room("Boss").isClearedOfEnemies);
}

// Floor 24 has elites; 25 is out as a multiple of five, and 26 because it lies past the limit.
TEST_F(EnemySpawnerTest, ElitesOnMostFloorsBossesOnEveryFifthAndAfterThe25th) {
    for (int floor = 1; floor <= 40; ++floor)
        EXPECT_EQ(spawner->SpawnElites(floor), floor <= 25 && floor % 5 != 0) << floor;
}

TEST_F(EnemySpawnerTest, RoomsThatCouldNeverClearAreNotLeftLocked) {
    // A pool with nothing for this floor: no fight at all.
    {
        Testing::LogCapture log;
        auto late = std::make_shared<EnemyKind>();
        late->enemyID = "Late";
        // The test floor is level 1, so a kind that starts at floor 50 leaves Room2 with nothing
        // to choose.
        late->lowestFloorToSpawn = 50;
        room("Room2").enemySelection = {late};
        // Set to false first, so that finding it true afterwards proves the spawner set it.
        // Raising the event again also repeats the picks for the other rooms, including Room1 used
        // below.
        room("Room2").isClearedOfEnemies = false;
        GameStaticEvents::InvokeDungeonBuiltEvent();
        EXPECT_EQ(spawner->roomEnemiesCount.at("Room2").first, 0);
        EXPECT_TRUE(room("Room2").isClearedOfEnemies);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no enemy kind for floor 1"));
    }
    // A combat room without spawn cells still gets its enemies, on its preferred path.
    events.clear();
    // Emptied after the picks were made, so the number of enemies stays and only their places are
    // gone.
    room("Room1").spawnPositionArray.clear();
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    StepFor(2.f);
    EXPECT_EQ(spawner->GetAliveEnemies().size(), static_cast<std::size_t>(spawner->roomEnemiesCount.at("Room1").first));
    KillAll();
    EXPECT_EQ(Names().back(), "Cleared");
    // Enemies that cannot be made (no bodies in the pool) count as made: the room clears.
    events.clear();
    // The pool object is reached through Instance(), so it is switched off before InitializeOnLoad
    // is called.
    Foundation::PoolManager::Instance()->object().SetActive(false);
    Foundation::PoolManager::InitializeOnLoad();
    GameStaticEvents::InvokeRoomChangedEvent(&room("Boss"));
    StepFor(1.f);
    // Nothing was killed or reported here; the spawn attempts alone bring the fight to its end
    // within the second.
    EXPECT_TRUE(room("Boss").isClearedOfEnemies);
    EXPECT_EQ(Names().back(), "Cleared");
}

}  // namespace
}  // namespace Duskreach::Dungeon

#include "combat/health.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy_ai.h"
#include "enemies/path_finding/room_path_grid.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "assembly/game_manager.h"
#include "assembly/game_scenes.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"
#include "support/temp_folder.h"
#include "fight_room.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// The run scene with the shipped data: a fighting room the player comes into fills with the
// designer kinds the spawner drew, on pooled bodies, they walk the room's grid to the player and hit.
TEST(RunSceneFightTest, AFightingRoomFillsWithEnemiesThatChaseAndHit) {
    // The kinds drawn and where they stand come from the shared random source: fix it, so that
    // the fight is the same on every run (some draws give only the stationary kind).
    Engine::Random::InitState(1);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(30, 1.f / 60.f);
        // The entrance stays empty.
        world.StepFrames(60, 1.f / 60.f);
        EXPECT_TRUE(Enemies::Enemy::AliveEnemies().empty());
        // The player comes into the floor's first fighting room.
        Dungeon::Room* fight = Testing::FirstFightRoom();
        ASSERT_NE(fight, nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Testing::StandInRoom(*character, *fight);
        std::vector<Enemies::Enemy*> enemies;
        for (int i = 0; i < 900 && enemies.empty(); ++i) {
            world.Step(1.f / 60.f);
            enemies = Enemies::Enemy::AliveEnemies();
        }
        ASSERT_FALSE(enemies.empty());
        EXPECT_LE(enemies.size(), static_cast<std::size_t>(Dungeon::EnemySpawner::Instance()->roomEnemiesCount.at(fight->id).first));
        EXPECT_EQ(Dungeon::EnemySpawner::Instance()->GetAliveEnemies().size(), enemies.size());
        // A room that starts without enemies (a quiet chest room) may already have opened the boss stage.
        const GameState state = GameManager::Instance()->gameState;
        EXPECT_TRUE(state == GameState::EngagingEnemies || state == GameState::EngagingBoss) << static_cast<int>(state);

        const auto* grid = Enemies::PathFinding::RoomPathGridSource::CurrentGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->PenaltyAt(0, 0), 0) << "the room's wall tiles are closed";
        EXPECT_EQ(grid->PenaltyAt(2, 2), 1) << "the preferred path";

        const int before = character->health->GetCurrentHp();
        bool chased = false;
        for (int i = 0; i < 60 * 20 && character->health->GetCurrentHp() == before; ++i) {
            world.Step(1.f / 60.f);
            for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies())
                if (auto* ai = e->object().GetComponent<Enemies::EnemyAI>(); ai && ai->currentState == ai->states().Find("Chase"))
                    chased = true;
        }
        EXPECT_TRUE(chased);
        EXPECT_LT(character->health->GetCurrentHp(), before) << "an enemy's blow landed";
    }
    game.Close();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << (log.entries().empty() ? "" : log.entries().front().message);
}


// The boss room of a boss floor brings its designer boss on the boss body: a brain with phases,
// which reaches its first burst while it fights the player.
TEST(RunSceneFightTest, TheBossRoomBringsAPhasedBossThatBursts) {
    Engine::Random::InitState(3);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior", 4);  // the fifth floor: its boss room holds a boss, not elites
        world.StepFrames(30, 1.f / 60.f);
        ASSERT_NE(GameManager::Instance(), nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        // The floor has started once the opening fade hands the input over.
        for (int i = 0; i < 1200 && !character->playerController->inputEnabled(); ++i) world.Step(1.f / 60.f);
        ASSERT_TRUE(character->playerController->inputEnabled());
        Dungeon::Room* boss = nullptr;
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (room->roomNodeType->isBossRoom) boss = room;
        ASSERT_NE(boss, nullptr);
        // A room cleared opens the boss stage.
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (!room->roomNodeType->isBossRoom) room->isClearedOfEnemies = true;
        GameManager::Instance()->RoomEnemiesDefeated();
        ASSERT_EQ(GameManager::Instance()->gameState, GameState::BossStage);
        character->object().SetPosition({(boss->lowerBounds.x + boss->upperBounds.x) / 2.f + 0.5f,
                                         (boss->lowerBounds.y + boss->upperBounds.y) / 2.f + 0.5f, 0.f});
        // The fifth floor's warden fells a warrior that only stands there before its burst is due.
        character->health->UnDamageable();
        Enemies::BossAI* brain = nullptr;
        for (int i = 0; i < 900 && !brain; ++i) {
            world.Step(1.f / 60.f);
            for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies())
                if (auto* b = e->object().GetComponent<Enemies::BossAI>()) brain = b;
        }
        ASSERT_NE(brain, nullptr) << "a boss on the boss body";
        ASSERT_NE(brain->GetCurrentPhase(), nullptr);
        // The warden's first burst is ready half to one and a half of its 12 s cooldown after
        // the spawn, and taken at the next move the boss chooses.
        bool burst = false;
        for (int i = 0; i < 60 * 24 && !burst; ++i) {
            world.Step(1.f / 60.f);
            burst = brain->currentState == brain->states().Find("BossBurstCombat");
        }
        EXPECT_TRUE(burst) << "the first burst comes within 6 to 18 s of the spawn and the next move after it";
    }
}

}  // namespace
}  // namespace Duskreach::Foundation

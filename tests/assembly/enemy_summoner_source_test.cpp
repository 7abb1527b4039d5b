/*
 * Checks that a summoning effect started in a real fight adds its enemies to the room's own
 * spawner count. The test loads a run, stands the player in the first fighting room and waits
 * until that room's enemies are out. It then starts the effect on one of them by hand and compares
 * the spawner's figures with those noted just before.
 */
#include "assembly/enemy_summoner_source.h"

#include "abilities/ability_data.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/effects/apply_summoning_effect.h"
#include "enemies/enemy.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// In the run scene a summoning move reaches the spawner: the summons stand in the room the
// player fights in, and the room waits for them too before it is cleared.
TEST(EnemySummonerSourceTest, ASummoningMoveInAFightPlacesCountedEnemies) {
    Engine::Random::InitState(1);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(90, 1.f / 60.f);
        ASSERT_NE(Enemies::Effects::EnemySummoner::Current(), nullptr);
        Dungeon::Room* fight = Testing::FirstFightRoom();
        ASSERT_NE(fight, nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Testing::StandInRoom(*character, *fight);
        Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
        // Wait until the room's own enemies are all out.
        for (int i = 0; i < 900 && (Enemies::Enemy::AliveEnemies().empty() || spawner->enemiesSpawned < spawner->enemiesToSpawn); ++i)
            world.Step(1.f / 60.f);
        ASSERT_FALSE(Enemies::Enemy::AliveEnemies().empty());
        Enemies::Enemy* summoner = Enemies::Enemy::AliveEnemies().front();
        // Both figures are taken after the room's own spawning has finished, so a later rise comes
        // from the summons.
        const std::size_t alive = spawner->GetAliveEnemies().size();
        const int toSpawn = spawner->enemiesToSpawn;

        Enemies::Effects::ApplySummoningEffect summon;
        summon.enemyCount = 2;
        summon.summonableEntities = {"Enemies/Goblin"};
        summon.spawnDelay = 0.5f;
        summon.spawnRange = 3.f;
        int reports = 0;
        // The effect reports its end within this call, before a frame has run: the summoner does
        // not wait for the half-second spawn delay.
        summon.StartEffect(std::make_shared<Abilities::AbilityData>(&summoner->object()), [&] { ++reports; });
        EXPECT_EQ(reports, 1);
        // 90 frames are 1.5 seconds, which leaves a second after the 0.5 second delay for the
        // summons to appear.
        world.StepFrames(90, 1.f / 60.f);
        EXPECT_EQ(spawner->enemiesToSpawn, toSpawn + 2);
        // The planned number must grow by exactly two, while the living are only asked to be one
        // more, so a single death in the meantime does not fail the test.
        EXPECT_GE(spawner->GetAliveEnemies().size(), alive + 1) << "the summons join the room's fight";
    }
    game.Close();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Summon")) << (log.entries().empty() ? "" : log.entries().front().message);
}

}  // namespace
}  // namespace Duskreach::Foundation

// The blessing copy the roster's ember caster carries, in the shipped game: its spirit shoots the
// player by itself, and never again once its enemy is dead.
#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "enemies/enemy_creation.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "passives/blessings/enemy_elemental_spirit.h"
#include "player/character.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// Spawns one ember caster beside the player in the entrance room, waits for its spirit's first
// shot, then kills the caster and compares the shot count before and after a further stretch of
// play.
TEST(EnemyBlessingCopiesRunTest, TheEmberCastersSpiritShootsWhileItLivesAndStopsWithIt) {
    Engine::Random::InitState(5);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(90, Testing::ShippedGame::kFrame);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Dungeon::Room* entrance = nullptr;
        // The loop runs through the whole dictionary, and a null afterwards means no room was
        // marked as the entrance.
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (room->roomNodeType->isEntrance) entrance = room;
        ASSERT_NE(entrance, nullptr);
        Testing::StandInRoom(*character, *entrance);
        world.StepFrames(10, Testing::ShippedGame::kFrame);

        std::optional<Enemies::EnemyKind> kind = Enemies::LoadEnemyKind("Enemies/EmberCaster");
        ASSERT_TRUE(kind);
        Enemies::Enemy* enemy = Enemies::CreateEnemy(*kind, character->object().position() + Engine::Vec3{2.f, 0.f, 0.f}, 901);
        ASSERT_NE(enemy, nullptr);
        auto copies = enemy->object().GetComponentsInChildren<Passives::EnemyElementalSpirit>(true);
        ASSERT_EQ(copies.size(), 1u);
        // Held as a handle, so it can be tested again after the enemy's death and before the
        // spirit is read.
        Engine::Handle<Passives::EnemyElementalSpirit> spirit = copies.front();
        EXPECT_TRUE(spirit->armed());
        // Up to 60 * 12 = 720 steps, ending early at the first shot; a wait that runs out leaves
        // the count at 0 and fails the next check.
        for (int i = 0; i < 60 * 12 && spirit->shots() == 0; ++i) world.Step(Testing::ShippedGame::kFrame);
        EXPECT_GE(spirit->shots(), 1);
        // Taken with no step before the kill, so a count of 1 here must still be 1 after the 480
        // steps that follow.
        const int shots = spirit->shots();
        enemy->health->KillEntity();
        world.StepFrames(60 * 8, Testing::ShippedGame::kFrame);
        ASSERT_TRUE(spirit);
        EXPECT_EQ(spirit->shots(), shots) << "a dead enemy's spirit shoots no more";
    }
    // The block has ended, so the world reference and the handle are out of scope before the game
    // closes.
    game.Close();
}

}  // namespace
}  // namespace Duskreach::Foundation

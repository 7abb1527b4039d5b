/*
 * Steps a seeded run with the player standing in a fight room and notes two frame numbers: when a
 * pooled indicator is first active and when the player's hit points first drop. The test then
 * judges the gap between them.
 */
#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// In the run scene on the shipped data, every enemy blow is announced on the ground: a pooled
// telegraph fills where it will land well before the player is hit.
TEST(RunSceneTelegraphTest, AnEnemyBlowIsTelegraphedOnTheGroundBeforeItLands) {
    // Seeded before the game is built, so its startup draws from this generator repeat too.
    Engine::Random::InitState(1);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(90, 1.f / 60.f);
        Dungeon::Room* fight = Testing::FirstFightRoom();
        ASSERT_NE(fight, nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Testing::StandInRoom(*character, *fight);
        const int before = character->health->GetCurrentHp();
        int firstTelegraphFrame = -1;
        int hitFrame = -1;
        // Gives up after 1800 frames, 30 s of play; hitFrame then stays -1.
        for (int i = 0; i < 60 * 30 && hitFrame < 0; ++i) {
            world.Step(1.f / 60.f);
            // The search includes inactive objects, so each hit still needs the active check.
            if (firstTelegraphFrame < 0)
                for (auto* t : PoolManager::Instance()->object().GetComponentsInChildren<Enemies::Telegraphs::EnemyPooledIndicator>(true))
                    if (t->object().activeInHierarchy()) firstTelegraphFrame = i;
            if (character->health->GetCurrentHp() < before) hitFrame = i;
        }
        ASSERT_GE(hitFrame, 0) << "an enemy's blow landed";
        // Without this, a missing telegraph could pass: a hit at frame 30 minus -1 gives 31.
        ASSERT_GE(firstTelegraphFrame, 0);
        EXPECT_GE(hitFrame - firstTelegraphFrame, 24) << "the telegraph shows at least 0.4 s before the blow";
    }
    // Closed before the log is checked, so errors logged while closing count too.
    game.Close();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << (log.entries().empty() ? "" : log.entries().front().message);
}

}  // namespace
}  // namespace Duskreach::Foundation

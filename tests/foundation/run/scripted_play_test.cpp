/*
 * Plays a whole run once for each character name with a scripted player and passes if the game
 * state reaches LevelCompleted before PlayUntil gives up. The counters filled by the two event
 * subscriptions and the player's own tallies are only printed, so they describe a run without
 * deciding its result.
 */
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/game_state.h"
#include "foundation/run/game_manager.h"
#include "support/scripted_player.h"
#include "foundation/game_static_events.h"
#include "combat/combat_events.h"
#include "player/character.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::ScriptedPlayer;

void Seed(std::uint32_t seed) {
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);
}

class ProbeTest : public ::testing::TestWithParam<const char*> {};
TEST_P(ProbeTest, Probe) {
    // Seeded before the game is built, so random draws and new ids made during loading also start
    // from the fixed seed.
    Seed(7);
    Testing::ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun(GetParam());
    ScriptedPlayer player(game.world());
    int damaged = 0, autos = 0;
    Engine::Connection c1 = GameStaticEvents::OnEnemyDamaged.Subscribe([&](auto&&...) { ++damaged; });
    // Both connections are declared after the counters their handlers capture by reference, so
    // they are destroyed before them.
    Engine::Connection c2;
    game.world().StepFrames(20, 1.f / 60.f);
    // Looked up only after 20 frames, a third of a second; if there is still no character, autos
    // stays 0.
    if (auto* ch = GameManager::Instance()->GetCharacter()) c2 = ch->combatEvents->OnAutoAttack.Subscribe([&](auto&&...) { ++autos; });
    const bool done = player.PlayUntil([] { return GameManager::Instance() && GameManager::Instance()->gameState == GameState::LevelCompleted; }, 600.f);
    EXPECT_TRUE(done) << player.stuckReport();
    std::printf("damaged %d autos %d\n", damaged, autos);
    std::printf("rooms %d killed %d bosses %d skills %d dodges %d points %d boss %d frames %lld\n", player.roomsEntered(),
                player.enemiesKilled(), player.bossesKilled(), player.skillsCast(), player.dodges(), player.pointsSpent(),
                player.bossRoomReached(), static_cast<long long>(game.world().clock().frameCount));
}

INSTANTIATE_TEST_SUITE_P(C, ProbeTest, ::testing::Values("Warrior", "Mage", "Ranger", "Paladin", "Berserker", "Juggernaut"));
}  // namespace
}  // namespace Duskreach::Foundation

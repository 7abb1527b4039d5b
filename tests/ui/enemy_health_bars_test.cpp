#include "ui/enemy_health_bars.h"

#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/utils.h"
#include "player/character.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

Engine::Object* Child(Engine::Object& parent, std::string_view name) {
    for (Engine::Object* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

// In the run scene every enemy of a fighting room stands under a bar that shrinks with its
// hit points.
TEST(EnemyHealthBarsTest, EachEnemyOfARoomShowsABarThatFollowsItsHitPoints) {
    Engine::Random::InitState(1);
    Testing::ShippedGame game;
    Engine::World& world = game.world();
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    world.StepFrames(90, Testing::ShippedGame::kFrame);
    Dungeon::Room* fight = nullptr;
    for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
        if (!fight && !room->roomNodeType->isEntrance && !room->roomNodeType->isBossRoom && !room->spawnPositionArray.empty())
            fight = room;
    ASSERT_NE(fight, nullptr);
    Player::Character* character = Foundation::Utils::Character();
    ASSERT_NE(character, nullptr);
    character->object().SetPosition({(fight->lowerBounds.x + fight->upperBounds.x) / 2.f + 0.5f,
                                     (fight->lowerBounds.y + fight->upperBounds.y) / 2.f + 0.5f, 0.f});
    for (int i = 0; i < 900 && Enemies::Enemy::AliveEnemies().empty(); ++i) world.Step(Testing::ShippedGame::kFrame);
    world.Step(Testing::ShippedGame::kFrame);
    const std::vector<Enemies::Enemy*> enemies = Enemies::Enemy::AliveEnemies();
    ASSERT_FALSE(enemies.empty());
    for (Enemies::Enemy* e : enemies) {
        Engine::Object* bar = Child(*e->statusTransform, EnemyHealthBars::kBarName);
        ASSERT_NE(bar, nullptr);
        Engine::Object* fill = Child(*bar, EnemyHealthBars::kFillName);
        ASSERT_NE(fill, nullptr);
        Combat::Health* health = e->object().GetComponent<Combat::Health>();
        health->SetCurrentHp(health->GetMaxHP() / 4);
    }
    world.Step(Testing::ShippedGame::kFrame);
    for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) {
        Engine::Object* fill = Child(*Child(*e->statusTransform, EnemyHealthBars::kBarName), EnemyHealthBars::kFillName);
        EXPECT_NEAR(fill->localScale().x, e->object().GetComponent<Combat::Health>()->GetHealthPercent(), 1e-4f);
        EXPECT_LT(fill->localScale().x, 0.5f);
    }
    game.Close();
}

}  // namespace
}  // namespace Duskreach::UI

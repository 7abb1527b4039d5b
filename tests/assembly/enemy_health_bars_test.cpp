#include "ui/enemy_health_bars.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/world_text.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "support/shipped_game.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

Engine::Object* Child(Engine::Object& parent, std::string_view name) {
    for (Engine::Object* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

// In the run scene every enemy of a fighting room stands under a bar that shrinks with its
// hit points, with its level over it and its shield beside it; the bar shows only once the
// enemy is hurt or shielded.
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
        EXPECT_FALSE(bar->activeSelf()) << "at full health";
    }
    // Hits land once the enemies have finished coming in.
    auto damageable = [&] {
        for (Enemies::Enemy* e : enemies)
            if (!e->object().GetComponent<Combat::Health>()->IsDamageable()) return false;
        return true;
    };
    for (int i = 0; i < 600 && !damageable(); ++i) world.Step(Testing::ShippedGame::kFrame);
    ASSERT_TRUE(damageable());
    // One enemy is shielded and not hurt, the others are hit through their health.
    Enemies::Enemy* shielded = enemies.front();
    shielded->combatEvents->InvokeShieldRaisedEvent(40);
    for (Enemies::Enemy* e : enemies) {
        if (e == shielded) continue;
        Combat::Health* health = e->object().GetComponent<Combat::Health>();
        Combat::DamageResult hit;
        hit.damageAmount = health->GetMaxHP() * 3 / 4;
        health->TakeDamage(hit);
    }
    // The shield takes a hit down to a quarter.
    Combat::DamageResult onShield;
    onShield.damageAmount = 30;
    onShield.damageType = Combat::DamageType::Magical;
    shielded->object().GetComponent<Combat::Health>()->TakeDamage(onShield);
    world.Step(Testing::ShippedGame::kFrame);
    for (Enemies::Enemy* e : enemies) {
        Engine::Object* bar = Child(*e->statusTransform, EnemyHealthBars::kBarName);
        EXPECT_TRUE(bar->activeSelf());
        Engine::Object* fill = Child(*bar, EnemyHealthBars::kFillName);
        ASSERT_NE(fill, nullptr);
        EXPECT_NEAR(fill->localScale().x, e->object().GetComponent<Combat::Health>()->GetHealthPercent(), 1e-4f);
        Engine::Object* level = Child(*bar, EnemyHealthBars::kLevelName);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->activeSelf());
        EXPECT_EQ(level->GetComponent<Engine::WorldText>()->text(), fmt::format("Lv {}", e->Level));
        if (e == shielded) {
            EXPECT_FLOAT_EQ(fill->localScale().x, 1.f);
            // Drawn from the bar's right end, a quarter of its length.
            EXPECT_NEAR(Child(*bar, EnemyHealthBars::kShieldName)->localScale().x, -0.25f, 1e-4f);
        } else {
            EXPECT_LT(fill->localScale().x, 0.5f);
        }
    }
    game.Close();
}

}  // namespace
}  // namespace Duskreach::UI

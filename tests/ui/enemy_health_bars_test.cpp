/*
 * Plays the real game up to a fight and checks the bars under the enemies there. It starts a run,
 * puts the character into an ordinary room, waits for enemies to appear, then shields one and
 * wounds the rest. After one more frame the bars must be visible and scaled to match. The bar and
 * its fills are found by name among child objects.
 */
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
#include "foundation/utils.h"
#include "player/character.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

// Looks at direct children only and returns null when none has the name; the first match wins.
Engine::Object* Child(Engine::Object& parent, std::string_view name) {
    for (Engine::Object* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

// In the run scene every enemy of a fighting room stands under a bar that shrinks with its
// hit points; the bar shows only once the enemy is hurt or shielded.
TEST(EnemyHealthBarsTest, EachEnemyOfARoomShowsABarThatFollowsItsHitPoints) {
    // A fixed seed keeps the random choices of the run the same from one execution to the next.
    Engine::Random::InitState(1);
    Testing::ShippedGame game;
    Engine::World& world = game.world();
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    world.StepFrames(90, Testing::ShippedGame::kFrame);
    // Takes the first room that is neither the entrance nor the boss room and has spawn positions,
    // as only such a room will produce ordinary enemies.
    Dungeon::Room* fight = nullptr;
    for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
        if (!fight && !room->roomNodeType->isEntrance && !room->roomNodeType->isBossRoom && !room->spawnPositionArray.empty())
            fight = room;
    ASSERT_NE(fight, nullptr);
    Player::Character* character = Foundation::Utils::Character();
    ASSERT_NE(character, nullptr);
    // The middle of the room, moved by half a unit on both axes.
    character->object().SetPosition({(fight->lowerBounds.x + fight->upperBounds.x) / 2.f + 0.5f,
                                     (fight->lowerBounds.y + fight->upperBounds.y) / 2.f + 0.5f, 0.f});
    // Waits for at most 900 frames and stops as soon as one enemy is alive, so a room that stays
    // empty fails below and does not hang.
    for (int i = 0; i < 900 && Enemies::Enemy::AliveEnemies().empty(); ++i) world.Step(Testing::ShippedGame::kFrame);
    // One extra frame gives the new enemies time to receive their bars.
    world.Step(Testing::ShippedGame::kFrame);
    const std::vector<Enemies::Enemy*> enemies = Enemies::Enemy::AliveEnemies();
    ASSERT_FALSE(enemies.empty());
    for (Enemies::Enemy* e : enemies) {
        Engine::Object* bar = Child(*e->statusTransform, EnemyHealthBars::kBarName);
        ASSERT_NE(bar, nullptr);
        Engine::Object* fill = Child(*bar, EnemyHealthBars::kFillName);
        ASSERT_NE(fill, nullptr);
        EXPECT_FALSE(bar->activeSelf()) << "at full health";
    }
    // This enemy keeps its full health, so its bar can only appear because of the shield.
    Enemies::Enemy* shielded = enemies.front();
    Combat::Health* shieldedHealth = shielded->object().GetComponent<Combat::Health>();
    shielded->combatEvents->InvokeShieldRaisedEvent(shieldedHealth->GetMaxHP() / 2);
    for (Enemies::Enemy* e : enemies)
        if (e != shielded) e->object().GetComponent<Combat::Health>()->SetCurrentHp(e->object().GetComponent<Combat::Health>()->GetMaxHP() / 4);
    world.Step(Testing::ShippedGame::kFrame);
    // The living enemies are asked for again, since a frame has passed since the list was taken.
    for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) {
        Engine::Object* bar = Child(*e->statusTransform, EnemyHealthBars::kBarName);
        EXPECT_TRUE(bar->activeSelf());
        Engine::Object* fill = Child(*bar, EnemyHealthBars::kFillName);
        // The fill's horizontal scale is the health share itself, 1 at full health and about 0.25
        // for the wounded.
        EXPECT_NEAR(fill->localScale().x, e->object().GetComponent<Combat::Health>()->GetHealthPercent(), 1e-4f);
        if (e == shielded) {
            // Half the maximum health as shield gives 0.5; the wider tolerance leaves room for
            // rounding.
            EXPECT_NEAR(Child(*bar, EnemyHealthBars::kShieldName)->localScale().x, 0.5f, 0.02f);
        } else {
            EXPECT_LT(fill->localScale().x, 0.5f);
        }
    }
    game.Close();
}

}  // namespace
}  // namespace Duskreach::UI

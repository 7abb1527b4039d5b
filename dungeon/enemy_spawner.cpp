#include "dungeon/enemy_spawner.h"

#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "foundation/run_controller.h"
#include "foundation/game_static_events.h"

#include <algorithm>

namespace Duskreach::Dungeon {

using Foundation::RunController;
using Foundation::GameState;
using Foundation::GameStaticEvents;

std::vector<Enemies::Enemy*> EnemySpawner::GetAliveEnemies() const {
    std::vector<Enemies::Enemy*> out;
    for (const auto& enemy : alive_)
        if (enemy) out.push_back(enemy.get());
    return out;
}

void EnemySpawner::BeginRoomCombat(Room& room) {
    room_ = room;
    alive_.clear();
    if (RunController* run = RunController::Current()) {
        if (run->gameState == GameState::PlayingLevel) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::EngagingEnemies;
        } else if (run->gameState == GameState::BossStage) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::EngagingBoss;
        }
    }
    GameStaticEvents::InvokeEnterCombatEvent();
}

void EnemySpawner::AddEnemy(Enemies::Enemy& enemy) { alive_.emplace_back(enemy); }

void EnemySpawner::EnemyDefeated(Enemies::Enemy& enemy) {
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(),
                                [&](const Engine::Handle<Enemies::Enemy>& e) { return !e || e.get() == &enemy; }),
                 alive_.end());
    if (alive_.empty() && room_) RoomCleared(*room_);
}

void EnemySpawner::RoomCleared(Room& room) {
    room.isClearedOfEnemies = true;
    if (room_ == &room) room_.Reset();
    alive_.clear();
    if (RunController* run = RunController::Current()) {
        if (run->gameState == GameState::EngagingEnemies) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::PlayingLevel;
        } else if (run->gameState == GameState::EngagingBoss) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::BossStage;
        }
    }
    GameStaticEvents::InvokeRoomClearedEvent(room);
}

}  // namespace Duskreach::Dungeon

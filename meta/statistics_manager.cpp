#include "meta/statistics_manager.h"

#include "dungeon/biome_manager.h"
#include "engine/core/object.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "player/character.h"
#include "player/player_controller.h"

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

namespace {
void SetCharacterControls(bool enabled) {
    if (Player::Character* c = Foundation::FindCurrentCharacter().character)
        if (c->playerController) c->playerController->SetEnableCharacter(enabled);
}
}  // namespace

void StatisticsManager::OnEnable() {
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe([this](auto, auto, int points) { HandleEnemyDefeated(points); }));
    Keep(GameStaticEvents::OnRozuvovPicked.Subscribe(this, &StatisticsManager::HandleRozuvovPicked));
}

void StatisticsManager::HandleEnemyDefeated(int points) {
    const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance();
    const Dungeon::Biome biome = biomes ? biomes->currentBiome : Dungeon::Biome::Castle;
    running_.enemiesDefeatedByBiome[std::string(Dungeon::BiomeName(biome))] += 1;
    enemyPoints += points;
}

void StatisticsManager::HandleRozuvovPicked(int amount) { runRozuvovGained += amount; }

int StatisticsManager::EnemiesDefeated() const {
    int total = 0;
    for (const auto& [biome, count] : running_.enemiesDefeatedByBiome) total += count;
    return total;
}

bool StatisticsManager::statisticsCanvasShown() const { return statisticsCanvas && statisticsCanvas->activeSelf(); }

void StatisticsManager::EnableStatisticsCanvas() {
    SetCharacterControls(false);
    if (Engine::Object* screen = statisticsCanvas.get()) screen->SetActive(true);
}

void StatisticsManager::DisableStatisticsCanvas() {
    SetCharacterControls(true);
    if (Engine::Object* screen = statisticsCanvas.get()) screen->SetActive(false);
}

RunStatisticData StatisticsManager::SaveRunStatisticsData() const {
    RunStatisticData data = running_;
    if (const Foundation::RunController* run = Foundation::RunController::Current()) data.gameTime = run->GetGameTime();
    data.runRozuvovGained = runRozuvovGained;
    data.enemyPoints = enemyPoints;
    return data;
}

void StatisticsManager::LoadStatistics(const RunStatisticData& data) {
    running_ = data;
    enemyPoints = data.enemyPoints;
    runRozuvovGained = data.runRozuvovGained;
    if (Foundation::RunController* run = Foundation::RunController::Current()) run->SetGameTime(data.gameTime);
}

}  // namespace Duskreach::Meta

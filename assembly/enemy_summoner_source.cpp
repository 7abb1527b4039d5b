/*
 * Connects the enemies' summoning moves to the scene's spawner and current room. While enabled,
 * the component is the current EnemySummoner; its methods look up the spawner or run at each call
 * and fall back to an empty or neutral result without one. Kinds arrive as addresses and are
 * loaded through EnemyKind, and those that fail to load are left out.
 */
#include "assembly/enemy_summoner_source.h"

#include "dungeon/enemy_kind.h"
#include "dungeon/enemy_spawner.h"
#include "foundation/shared/run_controller.h"

namespace Duskreach::Foundation {

void EnemySummonerSource::OnEnable() { Enemies::Effects::EnemySummoner::SetCurrent(this); }

void EnemySummonerSource::OnDisable() {
    // The slot is cleared only if this source still holds it, so a source that took over meanwhile
    // stays current.
    if (Enemies::Effects::EnemySummoner::Current() == this) Enemies::Effects::EnemySummoner::SetCurrent(nullptr);
}

std::vector<std::string> EnemySummonerSource::DrawKinds(const std::vector<std::string>& kinds, int count) {
    std::vector<std::string> drawn;
    const Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    if (!spawner) return drawn;
    std::vector<Dungeon::EnemySpawner::Kind> loaded;
    for (const std::string& address : kinds)
        if (auto kind = Dungeon::EnemyKind::Load(address)) loaded.push_back(std::move(kind));
    const auto selector = spawner->EnemySelection(loaded, false);
    if (selector.Count() == 0) return drawn;
    // A draw may give nothing, so the list can be shorter than count.
    for (int i = 0; i < count; ++i)
        if (const auto kind = selector.GetRandomItem()) drawn.push_back(kind->address);
    return drawn;
}

Engine::Routine EnemySummonerSource::LoadKinds(std::vector<std::string> kinds) {
    Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    if (!spawner) co_return;
    std::vector<Dungeon::EnemySpawner::Kind> loaded;
    for (const std::string& address : kinds)
        if (auto kind = Dungeon::EnemyKind::Load(address)) loaded.push_back(std::move(kind));
    co_await spawner->LoadEnemiesAssets(std::move(loaded));
}

int EnemySummonerSource::AliveEnemies() const {
    const Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    return spawner ? static_cast<int>(spawner->GetAliveEnemies().size()) : 0;
}

Engine::Vec3 EnemySummonerSource::SuitablePosition(Engine::Vec3 centre, float range) const {
    const RunController* run = RunController::Current();
    // Without a run or a current room the centre comes back unchanged.
    return run && run->GetCurrentRoom() ? run->SuitablePositionInCurrentRoom(centre, range) : centre;
}

void EnemySummonerSource::Summon(const std::string& kind, Engine::Vec3 position) {
    Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    auto loaded = Dungeon::EnemyKind::Load(kind);
    if (!spawner || !loaded) return;
    spawner->CreateEnemy(loaded, position, false);
    // The extra enemy is added to the spawner's count; a kind that failed to load has already
    // returned above.
    spawner->IncreaseEnemiesToSpawn(1);
}

}  // namespace Duskreach::Foundation

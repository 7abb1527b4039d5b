#include "dungeon/enemy_kind.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Dungeon {

float EnemyTierScore(EnemyTier tier) {
    switch (tier) {
        case EnemyTier::Tier5: return 324.f;
        case EnemyTier::Tier4: return 200.f;
        case EnemyTier::Tier3: return 80.f;
        case EnemyTier::Tier2: return 40.f;
        case EnemyTier::Tier1: return 4.f;
        case EnemyTier::Tier0: return 1.f;
    }
    return 0.f;
}

int EnemyKind::GetSpawnWeight(int floorNumber) const {
    const float w = EnemyTierScore(enemyTier) + scalingFactor * static_cast<float>(floorNumber);
    return std::max(0, static_cast<int>(std::nearbyint(w)));  // the default rounding is to even
}

bool EnemyKind::HasAffinity(Biome biome) const {
    return std::find(biomeAffinities.begin(), biomeAffinities.end(), biome) != biomeAffinities.end();
}

EnemyKind EnemyKind::Read(const Engine::Json& data) {
    EnemyKind kind;
    if (!data.is_object()) return kind;
    kind.enemyID = data.value("enemyID", std::string());
    kind.prefabConfigAddress = data.value("prefabConfigAddress", std::string());
    kind.phaseAddresses = data.value("phaseAddresses", std::vector<std::string>());
    kind.scalingFactor = data.value("scalingFactor", 0.f);
    kind.enemyTier = static_cast<EnemyTier>(std::clamp(data.value("enemyTier", 0), 0, 5));
    kind.lowestFloorToSpawn = data.value("lowestFloorToSpawn", 0);
    kind.highestFloorToSpawn = data.value("highestFloorToSpawn", 99);
    if (data.contains("biomeAffinities") && data["biomeAffinities"].is_array())
        for (const Engine::Json& b : data["biomeAffinities"])
            if (b.is_number_integer()) kind.biomeAffinities.push_back(static_cast<Biome>(b.get<int>()));
    return kind;
}

void from_json(const Engine::Json& json, EnemyKind& kind) { kind = EnemyKind::Read(json); }

std::shared_ptr<const EnemyKind> EnemyKind::Load(std::string_view address) {
    if (Engine::Assets::Exists(address))
        if (auto kind = Engine::Assets::Load(address).As<EnemyKind>()) {
            if (kind->enemyID.empty()) Engine::Log::Error("Enemy kind {} has no enemyID.", address);
            if (kind->address.empty()) const_cast<EnemyKind&>(*kind).address = std::string(address);  // read once per asset
            return kind;
        }
    Engine::Log::Error("Enemy kind {} could not be loaded.", address);
    return nullptr;
}

}  // namespace Duskreach::Dungeon

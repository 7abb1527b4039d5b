#pragma once
// What the spawner reads of an enemy kind (an "EnemyDetailsSO" asset): its identity, the
// addresses of its body and phases, its tier, its floor window and its biome affinities.
#include "combat/enemy_tier.h"
#include "foundation/shared/biome.h"
#include "engine/save/json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

using Enemies::EnemyTier;

struct EnemyKind {
    // The asset's address; the enemy body is made from the kind there.
    std::string address;
    std::string enemyID;
    std::string prefabConfigAddress;
    std::vector<std::string> phaseAddresses;
    float scalingFactor = 0.f;
    EnemyTier enemyTier = EnemyTier::Tier5;
    std::int32_t lowestFloorToSpawn = 0;
    std::int32_t highestFloorToSpawn = 99;
    std::vector<Biome> biomeAffinities;

    // max(0, round-half-even(tier score + scalingFactor × floor number)).
    int GetSpawnWeight(int floorNumber) const;
    bool HasAffinity(Biome biome) const;

    static EnemyKind Read(const Engine::Json& data);
    // The kind at an address, read once per loaded asset; none (logged) when it cannot be had.
    static std::shared_ptr<const EnemyKind> Load(std::string_view address);
};

void from_json(const Engine::Json& json, EnemyKind& kind);

}  // namespace Duskreach::Dungeon

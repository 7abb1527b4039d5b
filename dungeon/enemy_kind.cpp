/*
 * Reads enemy kinds out of designer JSON and turns their tier and floor into a whole-number spawn
 * weight. Load fetches the asset at an address, from_json hands its data to Read, and Load then
 * stamps the address on the shared result. Data that is not an object gives a kind with default
 * fields, which Load still returns after logging the missing enemyID.
 */
#include "dungeon/enemy_kind.h"

#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace Duskreach::Dungeon {

// With a tier score of 10 and a factor of 0.5, floor 5 gives 12.5, which rounds to 12, and floor 7
// gives 13.5, which rounds to 14.
int EnemyKind::GetSpawnWeight(int floorNumber) const {
    const float w = Enemies::GetEnemyTierScore(enemyTier) + scalingFactor * static_cast<float>(floorNumber);
    if (!(w > 0.f)) return 0;  // NaN too
    // A huge factor or floor would not fit an int, and converting it would be undefined.
    if (w >= 2147483648.f) return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(w));  // the default rounding is to even
}

bool EnemyKind::HasAffinity(Biome biome) const {
    return std::find(biomeAffinities.begin(), biomeAffinities.end(), biome) != biomeAffinities.end();
}

EnemyKind EnemyKind::Read(const Engine::Json& data) {
    EnemyKind kind;
    if (!data.is_object()) return kind;
    kind.enemyID = Engine::DesignerField(data, "enemyID", std::string());
    kind.prefabConfigAddress = Engine::DesignerField(data, "prefabConfigAddress", std::string());
    kind.phaseAddresses = Engine::DesignerField(data, "phaseAddresses", std::vector<std::string>());
    kind.scalingFactor = Engine::DesignerField(data, "scalingFactor", 0.f);
    // The clamp keeps a number outside 0 to 5 from becoming a tier that does not exist: 9 is read
    // as 5 and -2 as 0.
    kind.enemyTier = static_cast<EnemyTier>(
        std::clamp(static_cast<int>(Engine::DesignerField(data, "enemyTier", EnemyTier::Tier5)), 0, 5));
    kind.lowestFloorToSpawn = Engine::DesignerField(data, "lowestFloorToSpawn", 0);
    kind.highestFloorToSpawn = Engine::DesignerField(data, "highestFloorToSpawn", 99);
    if (data.contains("biomeAffinities") && data["biomeAffinities"].is_array()) {
        for (const Engine::Json& b : data["biomeAffinities"]) {
            std::optional<Biome> biome;
            // An affinity may be written as a whole number that fits an int or as the enumerator's
            // name; other entries leave the optional empty and are skipped below.
            if (b.is_number_integer() && Engine::JsonDetail::FitsInteger<int>(b))
                biome = static_cast<Biome>(b.get<int>());
            else if (b.is_string())
                biome = Engine::ParseEnumName<Biome>(b.get_ref<const std::string&>());
            if (biome) {
                kind.biomeAffinities.push_back(*biome);
            } else {
                Engine::Log::Error("{}: biome affinity {} is not a biome; it is skipped.", Engine::DesignerFileScope::Current(),
                                   b.dump());
            }
        }
    }
    return kind;
}

void from_json(const Engine::Json& json, EnemyKind& kind) { kind = EnemyKind::Read(json); }

// A missing asset and one that is not an enemy kind end in the same logged null, so callers must
// test the result.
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

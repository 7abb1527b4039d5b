#pragma once
// Designer data of an enemy kind: its tier, floor window and spawn weight, its stats and
// movement, the numbers its brain copies at each spawn, its immunities and its looks. Asset
// fields that name other assets hold their addresses; the loader resolves the stats and the
// movement.
#include "combat/element_type.h"
#include "combat/enemy_tier.h"
#include "engine/core/math.h"
#include "engine/save/json.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/condition_type.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Material;
}
namespace Duskreach::Combat {
class EntityStatsProgressionSO;
class MovementDetailsSO;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies {

class EnemyDetailsSO {
public:
    std::string enemyID;
    std::string prefabConfigAddress;
    std::string enemyName;
    float scalingFactor = 0.f;
    EnemyTier enemyTier = EnemyTier::Tier5;
    int lowestFloorToSpawn = 0;
    int highestFloorToSpawn = 99;
    bool isHealthBarDisplayed = true;
    std::vector<Dungeon::Biome> biomeAffinities;
    std::shared_ptr<const Combat::EntityStatsProgressionSO> statsProgression;
    std::shared_ptr<const Combat::MovementDetailsSO> movementDetails;
    std::string enemyDropConfig;
    bool sixDirections = true;
    bool eightDirections = false;
    bool spacingBehaviour = false;
    bool stationaryBehaviour = false;
    float actionCooldown = 1.f;
    float chaseRange = 12.f;
    float maxChaseTime = 0.f;
    float aggroRange = 8.f;
    float aggroRangeScaler = 0.f;
    int aggroStartScalingLevel = 0;
    float combatRange = 2.f;
    std::vector<std::string> phaseAddresses;
    float idleTime = 2.f;
    float roamSamplingTime = 2.f;
    float roamDistance = 2.f;
    bool canFlee = true;
    float criticalHealth = 0.2f;
    float fleeDistance = 16.f;
    bool canRecover = true;
    float recoverThreshold = 0.75f;
    float recoverTickInterval = 0.5f;
    float healthRecoverPerTick = 0.025f;
    bool hasDeathAnimation = true;
    bool hasStunAnimation = false;
    bool canStagger = false;
    std::vector<Combat::ConditionType> conditionImmunities;
    std::vector<Combat::ElementType> elementImmunities;
    // The material the kind's sprite normally renders with; put back after a flash or a freeze.
    const Engine::Material* enemyStandardMaterial = nullptr;
    float enemyMaterializeTime = 0.f;
    bool useStdSpawnEffect = true;
    float enemyMaterializeVfxSize = 1.f;
    Engine::Color enemyMaterializeColor{1.f, 1.f, 1.f, 1.f};
    Engine::Color enemyDematerializeColor{1.f, 1.f, 1.f, 1.f};
    float enemyDematerializeTime = 0.f;
    // The blessing copies the kind carries, by copy name, each with its tuning.
    Engine::Json passiveCopies = Engine::Json::object();

    // Tier score + scalingFactor x floor (from 1), rounded half to even, never below 0.
    int GetSpawnWeight(int floor) const;
};

// Reads the fields by name; "statsProgression" is an asset address (a missing one is logged and
// left none) and "movementDetails" is written in place.
void from_json(const Engine::Json& json, EnemyDetailsSO& details);

}  // namespace Duskreach::Enemies

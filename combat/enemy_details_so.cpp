/*
 * Fills an enemy kind's designer data from JSON and works out how heavily the kind weighs in
 * spawning on a floor. Plain fields are copied by key, the stats go through ReadAsset, which turns
 * an address into a loaded asset, and the movement is parsed from an object nested in the same
 * JSON. The name has to be read before the stats, because ReadAsset puts it in its error message.
 */
#include "combat/enemy_details_so.h"

#include "combat/entity_stats_progression_so.h"
#include "combat/movement_details_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/text/format.h"

#include <algorithm>

namespace Duskreach::Enemies {

// Tier3 scores 80, so with scalingFactor 1.5 on floor 10 the weight is 80 + 15 = 95. A negative
// factor makes a kind rarer with depth: Tier1 with -1 on floor 10 gives 4 - 10 = -6, which is
// raised to 0.
int EnemyDetailsSO::GetSpawnWeight(int floor) const {
    const double w = static_cast<double>(GetEnemyTierScore(enemyTier)) + static_cast<double>(scalingFactor) * floor;
    return std::max(0, Engine::RoundToInt(w));
}

namespace {
// Gives null in two cases: an empty address means the kind names no asset and is passed over
// silently, while an address with nothing behind it is logged with the kind and the field. Callers
// must expect null from both.
template <class T>
std::shared_ptr<const T> ReadAsset(const Engine::Json& json, const char* name, const std::string& kind) {
    std::string address;
    Engine::JsonDetail::ReadMember(json, name, address);
    if (address.empty()) return nullptr;
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("Enemy kind {}: no {} at {}", kind, name, address);
        return nullptr;
    }
    return Engine::Assets::Load(address).As<T>();
}
}  // namespace

void from_json(const Engine::Json& json, EnemyDetailsSO& d) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "enemyID", d.enemyID);
    ReadMember(json, "prefabConfigAddress", d.prefabConfigAddress);
    ReadMember(json, "enemyName", d.enemyName);
    ReadMember(json, "scalingFactor", d.scalingFactor);
    ReadMember(json, "enemyTier", d.enemyTier);
    ReadMember(json, "lowestFloorToSpawn", d.lowestFloorToSpawn);
    ReadMember(json, "highestFloorToSpawn", d.highestFloorToSpawn);
    ReadMember(json, "isHealthBarDisplayed", d.isHealthBarDisplayed);
    ReadMember(json, "biomeAffinities", d.biomeAffinities);
    // Assigned whatever the outcome, so a null result also replaces stats the object held before.
    d.statsProgression = ReadAsset<Combat::EntityStatsProgressionSO>(json, "statsProgression", d.enemyName);
    // The movement is written in place, as a class's is.
    if (auto it = json.find("movementDetails"); it != json.end() && it->is_object()) {
        // Parsed into a mutable object first, since the member points to const. Without a nested
        // object the member keeps what it had.
        auto movement = std::make_shared<Combat::MovementDetailsSO>();
        from_json(*it, *movement);
        d.movementDetails = movement;
    }
    ReadMember(json, "enemyDropConfig", d.enemyDropConfig);
    ReadMember(json, "sixDirections", d.sixDirections);
    ReadMember(json, "eightDirections", d.eightDirections);
    ReadMember(json, "spacingBehaviour", d.spacingBehaviour);
    ReadMember(json, "stationaryBehaviour", d.stationaryBehaviour);
    ReadMember(json, "actionCooldown", d.actionCooldown);
    ReadMember(json, "chaseRange", d.chaseRange);
    ReadMember(json, "maxChaseTime", d.maxChaseTime);
    ReadMember(json, "aggroRange", d.aggroRange);
    ReadMember(json, "aggroRangeScaler", d.aggroRangeScaler);
    ReadMember(json, "aggroStartScalingLevel", d.aggroStartScalingLevel);
    ReadMember(json, "combatRange", d.combatRange);
    ReadMember(json, "phaseAddresses", d.phaseAddresses);
    // Taken only when it is an object, so passiveCopies keeps its earlier value, by default an
    // empty object, when the key is absent or holds another type.
    if (auto it = json.find("passiveCopies"); it != json.end() && it->is_object()) d.passiveCopies = *it;
    ReadMember(json, "idleTime", d.idleTime);
    ReadMember(json, "roamSamplingTime", d.roamSamplingTime);
    ReadMember(json, "roamDistance", d.roamDistance);
    ReadMember(json, "canFlee", d.canFlee);
    ReadMember(json, "criticalHealth", d.criticalHealth);
    ReadMember(json, "fleeDistance", d.fleeDistance);
    ReadMember(json, "canRecover", d.canRecover);
    ReadMember(json, "recoverThreshold", d.recoverThreshold);
    ReadMember(json, "recoverTickInterval", d.recoverTickInterval);
    ReadMember(json, "healthRecoverPerTick", d.healthRecoverPerTick);
    ReadMember(json, "hasDeathAnimation", d.hasDeathAnimation);
    ReadMember(json, "hasStunAnimation", d.hasStunAnimation);
    ReadMember(json, "canStagger", d.canStagger);
    ReadMember(json, "conditionImmunities", d.conditionImmunities);
    ReadMember(json, "elementImmunities", d.elementImmunities);
    ReadMember(json, "enemyMaterializeTime", d.enemyMaterializeTime);
    ReadMember(json, "useStdSpawnEffect", d.useStdSpawnEffect);
    ReadMember(json, "enemyMaterializeVfxSize", d.enemyMaterializeVfxSize);
    ReadMember(json, "enemyDematerializeTime", d.enemyDematerializeTime);
}

}  // namespace Duskreach::Enemies

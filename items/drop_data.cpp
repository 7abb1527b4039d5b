/*
 * Turns designer JSON into pickup definitions and drop tables. A table is parsed into plain rows
 * first, then each row's pickup address is loaded as a definition of its own, so one pickup can be
 * named by many tables. Finished tables stay in a single cache keyed by address; preparing ahead
 * is just loading each known table once and letting that cache keep it.
 */
#include "items/drop_data.h"

#include "combat/impact_effect_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "items/pickup_effect.h"

#include <map>

namespace Duskreach::Items {

using Engine::JsonDetail::ReadMember;

namespace {
// Takes [x, y] or [x, y, z]. A missing member, a non-array or fewer than two numbers leaves v
// alone, so the caller's default survives; [0.5, 2] sets z to 0 rather than keeping the old z.
void ReadVec3(const Engine::Json& json, const char* name, Engine::Vec3& v) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_array() || it->size() < 2) return;
    v.x = (*it)[0].get<float>();
    v.y = (*it)[1].get<float>();
    v.z = it->size() > 2 ? (*it)[2].get<float>() : 0.f;
}

// A row as the data spells it, with the pickup still an address. LoadDropConfig copies it into a
// Drop once that address is resolved.
struct DropRow {
    std::string pickup;
    int minDroppableLevel = 1;
    int maxDroppableLevel = 99;
    float baseChance = 0.f;
    float levelScaler = 0.f;
};
DUSKREACH_RECORD(DropRow, pickup, minDroppableLevel, maxDroppableLevel, baseChance, levelScaler)

struct DropTable {
    std::vector<DropRow> drops;
};
DUSKREACH_RECORD(DropTable, drops)
}  // namespace

void from_json(const Engine::Json& json, DropData& d) {
    ReadMember(json, "dropId", d.dropId);
    if (auto it = json.find("pickupIcon"); it != json.end() && it->is_object()) d.pickupIcon = Engine::SpriteFromJson(*it);
    ReadMember(json, "pickupMaterial", d.pickupMaterial);
    ReadMember(json, "dimensions", d.dimensions);
    ReadMember(json, "moveTowardsPicker", d.moveTowardsPicker);
    ReadMember(json, "hasTrail", d.hasTrail);
    ReadMember(json, "hasGlowVfx", d.hasGlowVfx);
    ReadMember(json, "rarityColor", d.rarityColor);
    ReadMember(json, "modifySpriteColor", d.modifySpriteColor);
    ReadMember(json, "pickQuantity", d.pickQuantity);
    ReadMember(json, "pickableIfInventoryFull", d.pickableIfInventoryFull);
    ReadMember(json, "disableWhenDepleted", d.disableWhenDepleted);
    ReadMember(json, "pickedInInventory", d.pickedInInventory);
    ReadMember(json, "pickupDistance", d.pickupDistance);
    ReadMember(json, "pickupAcceleration", d.pickupAcceleration);
    ReadMember(json, "speed", d.speed);
    ReadMember(json, "animCurve", d.animCurve);
    ReadMember(json, "heightY", d.heightY);
    ReadMember(json, "popupDuration", d.popupDuration);
    ReadMember(json, "lifetime", d.lifetime);
    std::string impact;
    ReadMember(json, "impactEffect", impact);
    // Without an address the effect stays as it was, and no load is tried.
    if (!impact.empty()) d.impactEffect = Abilities::LoadImpactEffect(impact);
    ReadMember(json, "hasShadow", d.hasShadow);
    ReadVec3(json, "shadowPosition", d.shadowPosition);
    ReadVec3(json, "shadowScale", d.shadowScale);
    if (auto it = json.find("pickupEffect"); it != json.end() && it->is_object()) d.pickupEffect = MakePickupEffect(*it);
    // A broken number must not stall a pickup or let it fly forever.
    if (!(d.popupDuration > 0.f)) d.popupDuration = 1.f;
    // The negated test also catches NaN, which a plain "<= 0" would let through: 0, -5 and NaN all
    // become 30.
    if (!(d.lifetime > 0.f)) d.lifetime = 30.f;
    if (d.pickQuantity < 1) d.pickQuantity = 1;
}

std::shared_ptr<const DropConfigSO> LoadDropConfig(std::string_view address) {
    if (address.empty()) return nullptr;
    // Kept for the program's life, as the assets they come from.
    static auto& cache = *new std::map<std::string, std::shared_ptr<const DropConfigSO>, std::less<>>();
    // The transparent comparer finds a string_view without building a string.
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    // Failures return before the cache is filled, so a missing table is looked up and logged again
    // on the next call.
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No drop table at {}", address);
        return nullptr;
    }
    const std::shared_ptr<const DropTable> table = Engine::Assets::Load(address).As<DropTable>();
    if (!table) return nullptr;
    auto config = std::make_shared<DropConfigSO>();
    for (const DropRow& row : table->drops) {
        Drop drop;
        drop.minDroppableLevel = row.minDroppableLevel;
        drop.maxDroppableLevel = row.maxDroppableLevel;
        drop.baseChance = row.baseChance;
        drop.levelScaler = row.levelScaler;
        if (!row.pickup.empty() && Engine::Assets::Exists(row.pickup))
            drop.pickup = Engine::Assets::Load(row.pickup).As<DropData>();
        // The row is kept even without a pickup, so a loaded table can hold drops whose pickup is
        // null. An empty address is logged the same way.
        if (!drop.pickup) Engine::Log::Error("Drop table {}: no pickup at {}", address, row.pickup);
        config->drops.push_back(std::move(drop));
    }
    cache.emplace(std::string(address), config);
    return config;
}

void PrepareDropConfigs() {
    for (const std::string& address : Engine::Assets::AddressesOfType("DropConfigSO")) LoadDropConfig(address);
}

}  // namespace Duskreach::Items

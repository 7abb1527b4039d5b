/*
 * Turns a designer's JSON object into one ready pickup effect and gives the effects a shared way
 * to find the picker's character. The factory compares the "kind" text with fixed names, builds
 * the matching class, fills its fields and returns it through a pointer to const. Everything read
 * from data must therefore be set before the return; from then on an effect is only activated, and
 * what differs from pickup to pickup arrives as arguments.
 */
#include "items/pickup_effect.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "items/pickups/blueprint_pickup.h"
#include "items/pickups/buffs_pickup.h"
#include "items/pickups/experience_pickup.h"
#include "items/pickups/gear_pickup.h"
#include "items/pickups/health_pickup.h"
#include "items/pickups/mana_pickup.h"
#include "items/pickups/potion_pickup.h"
#include "items/pickups/rozuvov_pickup.h"
#include "items/pickups/stamina_pickup.h"
#include "player/character.h"

namespace Duskreach::Items {

using Engine::JsonDetail::ReadMember;

// Logs the missing character here, so an effect only has to test the result for null and stop.
Player::Character* PickupEffect::PickerCharacter(Engine::Object& picker) {
    Player::Character* character = picker.GetComponent<Player::Character>();
    if (!character) Engine::Log::Error("Character component not found on picker object");
    return character;
}

// The match is exact and case-sensitive, so a new effect class needs its own branch here before
// data can name it. Input that is not an object gives null without a log, while an object with an
// unmatched kind also logs an error.
std::shared_ptr<const PickupEffect> MakePickupEffect(const Engine::Json& json) {
    if (!json.is_object()) return nullptr;
    std::string kind;
    ReadMember(json, "kind", kind);
    if (kind == "RozuvovPickup") return std::make_shared<RozuvovPickup>();
    if (kind == "ExperiencePickup") {
        auto e = std::make_shared<ExperiencePickup>();
        ReadMember(json, "expMultiplier", e->expMultiplier);
        return e;
    }
    if (kind == "HealthPickup") {
        auto e = std::make_shared<HealthPickup>();
        ReadMember(json, "healthRestore", e->healthRestore);
        ReadMember(json, "healthPercentRestore", e->healthPercentRestore);
        return e;
    }
    if (kind == "ManaPickup") {
        auto e = std::make_shared<ManaPickup>();
        ReadMember(json, "mpRestore", e->mpRestore);
        ReadMember(json, "mpPercentRestore", e->mpPercentRestore);
        return e;
    }
    if (kind == "StaminaPickup") {
        auto e = std::make_shared<StaminaPickup>();
        ReadMember(json, "baseAmount", e->baseAmount);
        ReadMember(json, "percentageOfMaxStamina", e->percentageOfMaxStamina);
        ReadMember(json, "variance", e->variance);
        return e;
    }
    if (kind == "PotionPickup") {
        auto e = std::make_shared<PotionPickup>();
        // The enum is read through an int that starts at the effect's own default, so that default
        // stands if the read leaves the value untouched.
        int type = static_cast<int>(e->potionType);
        ReadMember(json, "potionType", type);
        e->potionType = static_cast<PotionType>(type);
        return e;
    }
    if (kind == "BuffsPickup") {
        auto e = std::make_shared<BuffsPickup>();
        ReadMember(json, "buffParameters", e->buffParameters);
        return e;
    }
    if (kind == "BlueprintPickup") {
        auto e = std::make_shared<BlueprintPickup>();
        ReadMember(json, "blueprintId", e->blueprintId);
        return e;
    }
    if (kind == "GearPickup") {
        auto e = std::make_shared<GearPickup>();
        ReadMember(json, "gearId", e->gearId);
        ReadMember(json, "minGearLv", e->minGearLv);
        ReadMember(json, "maxGearLv", e->maxGearLv);
        return e;
    }
    Engine::Log::Error("Unknown pickup effect kind: {}", kind);
    return nullptr;
}

}  // namespace Duskreach::Items

/*
 * Answers colour and chance lookups by scanning the rarity rows in order, and fills those rows
 * from JSON. Nothing is cached or sorted, so row order decides between duplicates.
 */
#include "foundation/shared/item_rarity_so.h"

#include "foundation/shared/resource_json.h"

namespace Duskreach::Items {

Engine::Color ItemRaritySO::GetColorForRarity(Gear::Rarity rarity) const {
    for (const RarityColor& row : rarityColors)
        if (row.rarity == rarity) return row.color;
    return Engine::Color::White();
}

float ItemRaritySO::GetRarityChance(Gear::Rarity rarity) const {
    for (const RarityColor& row : rarityColors)
        if (row.rarity == rarity) return row.rarityChance;
    // A result of 0 can mean a missing row or a row whose chance is 0; callers can't tell them
    // apart.
    return 0.f;
}

void from_json(const Engine::Json& json, ItemRaritySO::RarityColor& record) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "rarity", record.rarity);
    Foundation::ResourceJson::ReadColor(json, "color", record.color);
    Engine::JsonDetail::ReadMember(json, "rarityChance", record.rarityChance);
}

// Checks for an object before reading the row list.
void from_json(const Engine::Json& json, ItemRaritySO& record) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "rarityColors", record.rarityColors);
}

}  // namespace Duskreach::Items

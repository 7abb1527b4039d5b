/*
 * Looks a rarity up in the designer's rows and takes the first match; a rarity without a row gives
 * white and a chance of 0.
 */
#include "items/item_rarity_so.h"

namespace Duskreach::Items {

Engine::Color ItemRaritySO::GetColorForRarity(Gear::Rarity rarity) const {
    for (const RarityColor& row : rarityColors)
        if (row.rarity == rarity) return row.color;
    return Engine::Color::White();
}

float ItemRaritySO::GetRarityChance(Gear::Rarity rarity) const {
    for (const RarityColor& row : rarityColors)
        if (row.rarity == rarity) return row.rarityChance;
    return 0.f;
}

}  // namespace Duskreach::Items

#pragma once
// The designer table of rarity colours and chances, held by the shared resource set.
#include "engine/save/json.h"
#include "engine/core/math.h"
#include "foundation/shared/rarity.h"

#include <vector>

namespace Duskreach::Items {

class ItemRaritySO {
public:
    struct RarityColor {
        Gear::Rarity rarity = Gear::Rarity::Common;
        Engine::Color color{};
        float rarityChance = 0.f;
    };
    std::vector<RarityColor> rarityColors;

    // The first row of that rarity; opaque white when there is none.
    Engine::Color GetColorForRarity(Gear::Rarity rarity) const;
    // The first row of that rarity; 0 when there is none.
    float GetRarityChance(Gear::Rarity rarity) const;
};

void from_json(const Engine::Json& json, ItemRaritySO::RarityColor& record);
void from_json(const Engine::Json& json, ItemRaritySO& record);

}  // namespace Duskreach::Items

#pragma once
// Item and gear rarity; None is not a rarity of any item.
namespace Duskreach::Gear {

enum class Rarity : int {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Mythic = 4,
    Legendary = 5,
    Supreme = 6,
    None = 7,
};

}  // namespace Duskreach::Gear

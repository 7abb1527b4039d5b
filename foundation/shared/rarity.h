#pragma once
// Item and gear rarity; None is not a rarity of any item.
#include "engine/core/enum_names.h"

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

namespace Duskreach::Engine {
template <>
struct EnumNames<Gear::Rarity> {
    static constexpr std::string_view names[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary",
                                                 "Supreme", "None"};
};
}  // namespace Duskreach::Engine

/*
 * Numbers the item classes and gives each its text name, through a specialization of the engine's
 * EnumNames template.
 */
#pragma once
// The class every item carries; 1 to 7 are the gear classes.
#include "engine/core/enum_names.h"

namespace Duskreach::Items {

enum class ItemClasses : int {
    Neutral = 0,
    Armor = 1,
    Weapon = 2,
    Circlet = 3,
    Belt = 4,
    Necklace = 5,
    Bracer = 6,
    Ring = 7,
    Ammo = 8,
    HealthBonus = 9,
    ActionItem = 10,
    Consumable = 11,
    Catalyst = 12,
    SoulBinder = 13,
    Blueprint = 14,
};

}  // namespace Duskreach::Items

namespace Duskreach::Engine {
template <>
struct EnumNames<Items::ItemClasses> {
    // The names stand in the order of the values, without gaps: index 13 is "SoulBinder", as
    // SoulBinder = 13. A new class needs its name at the matching position.
    static constexpr std::string_view names[] = {"Neutral", "Armor", "Weapon", "Circlet", "Belt", "Necklace", "Bracer",
                                                 "Ring", "Ammo", "HealthBonus", "ActionItem", "Consumable", "Catalyst",
                                                 "SoulBinder", "Blueprint"};
};
}  // namespace Duskreach::Engine

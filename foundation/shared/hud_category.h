/*
 * Plain int constants numbered 0 to 21 without gaps.
 */
#pragma once
// The screen groups of the HUD switcher.
namespace Duskreach::UI {

// None is zero, so a value-initialised HudCategory selects no group; a new group needs a number
// not already taken.
enum class HudCategory : int {
    None = 0,
    Controls = 1,
    Inventory = 2,
    Gear = 3,
    Blacksmith = 4,
    Glyph = 5,
    StatsDisplay = 6,
    Crafter = 7,
    Statistics = 8,
    CharacterSelector = 9,
    BagInventory = 10,
    CraftingTrees = 11,
    FloorTeleport = 12,
    ItemShop = 13,
    GearShop = 14,
    Achievements = 15,
    GuideBook = 16,
    GlyphMaster = 17,
    Refiner = 18,
    SoulBinder = 19,
    RewardWheel = 20,
    Quests = 21,
};

}  // namespace Duskreach::UI

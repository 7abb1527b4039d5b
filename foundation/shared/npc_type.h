#pragma once
// The kind of a town character or porter the player can interact with. None is sent when the
// player leaves an interaction range.
namespace Duskreach::Foundation {

enum class NPCType : int {
    None = 0,
    ShipCaptain = 1,
    Blacksmith = 2,
    Crafter = 3,
    WarehouseManager = 4,
    GlyphMaster = 5,
    ItemMerchant = 6,
    GearMerchant = 7,
    CapitalMerchant = 8,
    Porter = 9,
    GearInv = 10,
    GuildReceptionist = 11,
    Statistics = 12,
    CharacterNPC = 13,
    Achievements = 14,
};

}  // namespace Duskreach::Foundation

#pragma once
// One crafting recipe; hub events carry it unchanged.
namespace Duskreach::Items {

class CraftingRecipeSO {};

}  // namespace Duskreach::Items

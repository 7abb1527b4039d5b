#pragma once
// The blacksmith's screen built in code: the crafter's ledger for gear with a gear-set filter,
// entry buttons for the workbench, the refiner and the soul binder, the gear material window
// over the workbench and the refiner area. Escape (the east button) closes the material window,
// then steps back to the entry buttons, then closes the screen.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Crafting {

class BlacksmithLedgerUI;

// The screen under parent, closed. The scene binds the gear craft window's buttons to
// CraftMaterialSelectionUI::CraftGear / CraftGearWithNoFees and connects showTree.
BlacksmithLedgerUI& BuildBlacksmithScreen(Engine::Object& parent);

}  // namespace Duskreach::Crafting

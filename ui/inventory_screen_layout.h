#pragma once
// The town inventory screen built in code: tabs for the bag, the gear storage and the
// warehouse over a page of slot buttons, the equipment column, the gear detail panel and the
// command row. Every button works with the pointer, the keyboard and the gamepad; Escape (the
// east button) closes the screen.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::UI {

class InventoryCommandsUI;

// The screen under parent, closed; the scene binds its delete windows' confirm buttons to
// InventoryCommandsUI::MoveSelectedToBin and lists its object among the switcher's screens.
InventoryCommandsUI& BuildInventoryScreen(Engine::Object& parent);

}  // namespace Duskreach::UI

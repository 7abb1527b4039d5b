#pragma once
// Builds the revive window on a screen canvas of its own above the HUD: a dimmed backdrop that
// keeps the HUD from taps, and an opaque panel with the revives line and the buttons "Revive"
// and "Give up". It starts hidden.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::UI {

class ReviveMenuUI;

ReviveMenuUI& BuildReviveMenu(Engine::Object& parent);

}  // namespace Duskreach::UI

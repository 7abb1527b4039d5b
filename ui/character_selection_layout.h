#pragma once
// Builds the character selection on a screen canvas of its own under parent: one card per class
// id in a row, the details view with its sliding card, stat rows and entry buttons, and the
// Close and Back buttons. Keyboard and gamepad work it through its focus scope. It starts hidden.
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::UI {

class CharacterSelectionCanvas;

CharacterSelectionCanvas& BuildCharacterSelection(Engine::Object& parent, const std::vector<std::string>& classIds);

}  // namespace Duskreach::UI

#pragma once
// The run's bag: one line per filled slot with the item's name and quantity, kept up to date
// while it is open, beside the bag's slots and the worn pieces as buttons with the commands on
// the one picked (equip, unequip, to the warehouse, destroy). Escape, the gamepad's east button
// or its Close button closes it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::UI {

class BagCommandsUI;

class BagWindowUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> contentText;
    Engine::Handle<BagCommandsUI> commands;

    // The lines as shown.
    static std::vector<std::string> BagLines();
    void Refresh();
    void Close();

protected:
    void OnEnable() override;
};

// The window under the run's HUD, closed at first.
BagWindowUI& BuildBagWindow(Engine::Object& parent);

}  // namespace Duskreach::UI

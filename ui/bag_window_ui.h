#pragma once
// The run's bag, shown plainly: one line per filled slot with the item's name and quantity, kept
// up to date while it is open. Escape, the gamepad's east button or its Close button closes it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::UI {

class BagWindowUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> contentText;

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

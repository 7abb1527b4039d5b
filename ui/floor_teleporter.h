#pragma once
// The ship captain's screen: one button per floor the tower can be entered at (the first, then
// every tenth), each open once the best floor ever reached has come that far.
#include "engine/core/handle.h"
#include "ui/show_hide_ui.h"

#include <functional>
#include <vector>

namespace Duskreach::Engine {
class Button;
}

namespace Duskreach::UI {

class FloorTeleporter : public ShowHideUI {
public:
    static constexpr int kMaxTier = 8;
    // Index 0 the first floor, index k floor 10·k.
    std::vector<Engine::Handle<Engine::Button>> floors;
    // The best floor reached by any class; a designer override wins when set.
    std::function<int()> topFloor;
    bool debugFloor = false;
    int debugFloorNumber = 0;

    // Buttons 0..tier are open, tier = top / 10 clamped to 0..8.
    static int OpenButtons(int top, int buttonCount);
    void Show() override;
    void EnableFloorButtons();
};

// The screen, with its buttons bound to request (the 0-based floor of each).
FloorTeleporter& BuildFloorTeleporter(Engine::Object& root, const std::vector<int>& startFloors, std::function<void(int floor)> request);

}  // namespace Duskreach::UI

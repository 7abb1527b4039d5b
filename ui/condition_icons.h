#pragma once
// Paints each enemy's row of condition icons above its health bar: one small tile per shown
// slot, its own icon when the table has one and a tile coloured by the condition otherwise,
// darkened from below by the slot's fill, with the stack count beside it. A row is repainted
// only when its display redrew.
#include "engine/core/component.h"

namespace Duskreach::Combat {
class ConditionsDisplay;
}

namespace Duskreach::UI {

class ConditionIcons : public Engine::Component {
public:
    static constexpr const char* kIconName = "ConditionIcon";
    static constexpr float kTile = 0.3f;

    // Brings one row's look up to date; made on the first call.
    static void Paint(Combat::ConditionsDisplay& display);

protected:
    void LateTick() override;
};

}  // namespace Duskreach::UI

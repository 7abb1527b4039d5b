#pragma once
// Walking by pointer where there is no joystick (the town): a tap or click on the ground walks
// the character there; a press on the interface is the interface's.
#include "engine/canvas/event_system.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <optional>
#include <vector>

namespace Duskreach::Player {

class TapToWalk : public Engine::Component {
public:
    static constexpr float kArrived = 0.25f;
    std::optional<Engine::Vec2> target() const { return target_; }

protected:
    void Tick() override;

private:
    std::optional<Engine::Vec2> target_;
    std::vector<Engine::RaycastResult> hits_;
};

}  // namespace Duskreach::Player

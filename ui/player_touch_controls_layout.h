#pragma once
// The run scene's on-screen control layout: the canvas with the joystick, the attack, skill,
// dash and cancel buttons, bound to a new PlayerTouchControls.
namespace Duskreach::Engine {
class World;
}

namespace Duskreach::UI {

class PlayerTouchControls;

PlayerTouchControls& BuildPlayerTouchControls(Engine::World& world);

}  // namespace Duskreach::UI

#pragma once
// The player's gear: it applies what is equipped and the gear-set effects, and one frame later
// tells the player's hub (OnGearChanged), on which the character takes its new maxima; the
// first change after set-up fills hit points and mana. The gear records are not loaded yet, so
// the player wears nothing and the one change comes two frames after the scene starts, as it
// will once the records are read at that point.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Gear {

class GearComponent : public Engine::Component {
public:
    static constexpr int kApplyDelayFrames = 2;

    // Found on the same object on creation when not set.
    Engine::Handle<Player::CharacterEvents> characterEvents;

    // Applies the equipped gear again, then announces the change a frame later.
    void ApplyGear();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static Engine::Routine Apply(Engine::Handle<GearComponent> self, int delayFrames);
    Engine::RoutineHandle applying_;
};

}  // namespace Duskreach::Gear

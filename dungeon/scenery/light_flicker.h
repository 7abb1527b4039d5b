#pragma once
// A 2D light that flickers: after a random wait it takes a random intensity, for as long as it is
// enabled.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class Light2D;
}

namespace Duskreach::Dungeon {

class LightFlicker : public Engine::Component {
public:
    float lightIntensityMin = 0.7f, lightIntensityMax = 1.f;
    float lightFlickerTimeMin = 0.05f, lightFlickerTimeMax = 0.25f;
    // Its own object's light when unset.
    Engine::Handle<Engine::Light2D> light2D;

protected:
    void OnEnable() override;
    void OnDisable() override { lightFlickerHandle_.Kill(); }

private:
    static Engine::Routine Flicker(Engine::Handle<LightFlicker> self);
    Engine::RoutineHandle lightFlickerHandle_;
    Engine::RandomGenerator random_;
};

}  // namespace Duskreach::Dungeon

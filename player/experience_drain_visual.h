#pragma once
// Every gain of experience draws a ring of motes into the player: a burst round the figure that
// the particle attractor pulls in, faster and faster.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Abilities::Visuals {
class ParticlesLinearAttractor;
}

namespace Duskreach::Player {

class ExperienceDrainVisual : public Engine::Component {
public:
    static constexpr float kSpeed = 2.5f;
    static constexpr float kAcceleration = 14.f;

    Engine::Handle<Abilities::Visuals::ParticlesLinearAttractor> attractor;

protected:
    void OnEnable() override;

private:
    void Drain(int experience);
};

// The motes' object under the player, with its drain.
void BuildExperienceDrain(Engine::Object& player);

}  // namespace Duskreach::Player

#pragma once
// One pooled thorn zone: strikes the enemies inside it at once and every tick for its duration,
// turns a share of what it dealt into life for the character, then switches itself off.
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"

#include <array>

namespace Duskreach::Engine {
class Collider;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Glyphs::Effects {

class ThornedSiphonZone : public Engine::Component {
public:
    static constexpr int kBufferSize = 16;

    // conversion is a fraction of the damage dealt (percent ÷ 100).
    void InitialiseZone(Player::Character* character, const Combat::DamageParameters& damageParameters, float damageConversionToHealth,
                        float zoneRadius, float zoneDuration, float tickInterval, Engine::LayerMask layerMask);
    int strikes() const { return strikes_; }

private:
    friend struct ThornZoneRun;
    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters parameters_;
    float conversion_ = 0.f, radius_ = 0.f, duration_ = 0.f, tick_ = 0.f;
    Engine::LayerMask mask_;
    std::array<Engine::Collider*, kBufferSize> buffer_{};
    int strikes_ = 0;  // ticks struck since the zone began
};

}  // namespace Duskreach::Glyphs::Effects

#pragma once
// On its activation: pulls the enemies around toward the player, then an aura that strikes them
// every tick, harder the more health the player has lost. It prepares itself when enabled.
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

#include <array>

namespace Duskreach::Engine {
class Collider;
}
namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Glyphs::Effects {

class TitanicGraspComponent : public Engine::Component {
public:
    static constexpr int kBufferSize = 20;
    static constexpr float kAuraDelay = 0.25f;

    Combat::DamageParameters damageParameters;
    float damageTickInterval = 0.f;
    float defenseModifier = 0.f;
    float defenseModifierIncreasePerMissingHp = 0.f;
    float missingHpPercentModifier = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    float pullRange = 0.f;
    float pullForce = 0.f;
    float stopDistance = 0.f;
    float auraRadius = 0.f;
    float auraDuration = 0.f;
    Engine::ObjectHandle titanicGraspVfx;
    Engine::ObjectHandle titanicAura;
    const Foundation::SoundEffectSO* graspSoundEffect = nullptr;
    const Foundation::SoundEffectSO* auraSoundEffect = nullptr;

    Engine::Handle<Player::Character> character;
    Combat::DamageParameters auraDamageParameters;

    void ActivateTitanicGrasp();
    // Every full modifier of missing health percent is one step.
    static int MissingHpSteps(float healthFraction, float missingHpPercentModifier);
    // The flat damage the aura adds now: a share of the character's base defence.
    float AuraBonus() const;

protected:
    void OnEnable() override;

private:
    friend struct TitanicGraspRun;
    std::array<Engine::Collider*, kBufferSize> buffer_{};
    Engine::RoutineHandle auraRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects

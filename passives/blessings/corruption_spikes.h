#pragma once
// One raised spike field: strikes every enemy hurtbox within its radius a fixed number of times
// at a fixed rate, then switches itself off. At most 32 colliders are examined per strike.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <array>
#include <memory>

namespace Duskreach::Combat {
class EntityStats;
}
namespace Duskreach::Engine {
class Collider;
class World;
}  // namespace Duskreach::Engine

namespace Duskreach::Passives {

class CorruptionSpikes : public Engine::Component {
public:
    static constexpr int kMaxColliders = 32;

    float duration = 1.5f;
    float radius = 1.2f;
    Engine::LayerMask layerMask;
    Foundation::SoundEffectSO burstSfx;

    // A switched-off field at the scene's top.
    static CorruptionSpikes& Make(Engine::World& world);

    void ActivateCorruptionSpikes(Combat::EntityStats* dd, const Combat::DamageParameters& param,
                                  std::shared_ptr<const Combat::ConditionParameters> condiParam, int hits, float interval);
    // One strike now; what the damage routine does every interval.
    void Strike();

    int strikes() const { return strikes_; }
    int sounds() const { return sounds_; }

protected:
    void OnDisable() override {
        damageCoroutine_.Kill();
        disableCoroutine_.Kill();
    }

private:
    static Engine::Routine DamageRoutine(Engine::Handle<CorruptionSpikes> self, int hits, float interval);
    static Engine::Routine DisableRoutine(Engine::Handle<CorruptionSpikes> self, float duration);

    Engine::Handle<Combat::EntityStats> dealer_;
    Combat::DamageParameters param_;
    std::shared_ptr<const Combat::ConditionParameters> condiParam_;
    Engine::RoutineHandle damageCoroutine_;
    Engine::RoutineHandle disableCoroutine_;
    std::array<Engine::Collider*, kMaxColliders> colliders_{};
    Engine::ObjectHandle look_;
    int strikes_ = 0;
    int sounds_ = 0;
};

}  // namespace Duskreach::Passives

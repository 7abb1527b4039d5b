#pragma once
// One thrown chain: a trigger strip from where it was thrown along its facing, whose area
// hitbox strikes every enemy hurtbox it touches until it switches itself off.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class DamageSource;
class EntityStats;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Passives {

class ChainOfAgony : public Engine::Component {
public:
    float duration = 0.35f;
    Foundation::SoundEffectSO chainLaunchSfx;

    // A switched-off chain of the given reach, at the scene's top.
    static ChainOfAgony& Make(Engine::World& world, float length);

    void ThrowChainOfAgony(Combat::EntityStats* dd, const Combat::DamageParameters& param,
                           std::shared_ptr<const Combat::ConditionParameters> condiParam, const Abilities::ImpactEffectSO* chainImpact);

protected:
    void OnDisable() override { disableCoroutine_.Kill(); }

private:
    static Engine::Routine DisableRoutine(Engine::Handle<ChainOfAgony> self, float duration);

    Engine::Handle<Combat::DamageSource> damageSource_;
    Engine::RoutineHandle disableCoroutine_;
};

}  // namespace Duskreach::Passives

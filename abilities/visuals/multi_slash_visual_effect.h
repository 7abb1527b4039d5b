#pragma once
// A pooled damaging visual of several slashes, each with its own hitbox and its own moment: a
// slash waits its activationTime (or one frame), opens its hitbox for the skill's collision time
// and closes it, then lingers for the skill's after-collision time. The effect goes back to its
// pool when the last slash has lingered, so that every slash gets its hit; going inactive ends
// the slashes still waiting.
#include "combat/damageable_skill.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <vector>

namespace Duskreach::Engine {
class Collider;
}
namespace Duskreach::Combat {
class DamageSource;
}

namespace Duskreach::Abilities::Visuals {

class ElementChangeableVfx;

struct SlashLogic {
    Engine::Handle<Combat::DamageSource> damageSource;
    Engine::Handle<Engine::Collider> collider;
    float activationTime = 0.f;  // seconds after the start
};

class MultiSlashVisualEffect : public Engine::Component, public IDamageableSkill {
public:
    Engine::Handle<ElementChangeableVfx> elementChangeableVfx;
    std::vector<SlashLogic> slashLogics;

    void InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                               Engine::Vec3 facingDirection) override;
    Engine::Object* GetGameObject() override;
    int runningSlashes() const { return running_; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    static Engine::Routine Slash(Engine::Handle<MultiSlashVisualEffect> self, Engine::Handle<Engine::Collider> collider,
                                 float activationTime, float collisionDuration, float afterCollisionTimer);
    void SlashEnded();

    std::vector<Engine::RoutineHandle> slashRoutines_;
    int running_ = 0;
};

}  // namespace Duskreach::Abilities::Visuals

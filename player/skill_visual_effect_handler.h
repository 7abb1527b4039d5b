#pragma once
// Marks a particle visual on the player for one step of one skill. The skill book shows it
// after its delay when that step is performed; with disableOnComplete it hides itself once its
// particles have played.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"

#include <vector>

namespace Duskreach::Engine {
class ParticleSystem;
}

namespace Duskreach::Player {

class SkillVisualEffectHandler : public Engine::Component {
public:
    SkillAction skill = SkillAction::A;
    float vfxDelay = 0.f;
    int skillIndex = 0;
    bool disableOnComplete = false;

    SkillAction GetSkill() const { return skill; }
    float GetVfxDelay() const { return vfxDelay; }
    int GetIndex() const { return skillIndex; }
    // The longest main duration among its particle systems; 0 without any.
    float LongestDuration() const;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    static Engine::Routine HideAfter(Engine::Handle<SkillVisualEffectHandler> self, float seconds);
    std::vector<Engine::Handle<Engine::ParticleSystem>> particleSystems_;
    Engine::RoutineHandle wait_;
};

}  // namespace Duskreach::Player

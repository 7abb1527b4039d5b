#pragma once
// The skill book's side of the skill visuals on the player object: all hidden at the first
// frame, the one of a performed step shown after its delay, the one of a slot hidden when that
// slot's buff ends.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"

#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Player {

class SkillVisualEffectHandler;

class SkillVisualEffects : public Engine::Component {
public:
    // The handlers among the player's children, taken at the first frame.
    std::vector<Engine::Handle<SkillVisualEffectHandler>> handlers;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void HandlePerformSkill(SkillAction skill, Engine::Vec3 direction, int index);
    void HandleBuffsEnded(SkillAction skill);
    static Engine::Routine ShowAfter(Engine::Handle<SkillVisualEffectHandler> handler, float delay);
};

// One generated flash per skill slot (step 0) under the player object.
void BuildSkillVisuals(Engine::Object& player);

}  // namespace Duskreach::Player

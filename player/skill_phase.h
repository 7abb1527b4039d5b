#pragma once
// A skill's recast phases: the phase a slot is in, and one recast with the animation the
// character plays while it runs. A phase owns a copy of its ability, so its run-time state never
// reaches the designer asset.
#include "abilities/ability.h"

#include <memory>

namespace Duskreach::Engine {
class AnimatorController;
}

namespace Duskreach::Player {

enum class SkillPhaseIndex : int { Base = 0, Second = 1, Third = 2 };

struct SkillPhase {
    SkillPhase(const Abilities::Ability& designer, std::shared_ptr<const Engine::AnimatorController> controller)
        : ability(designer.Copy()), animatorController(std::move(controller)) {}

    std::shared_ptr<Abilities::Ability> ability;
    // None keeps the controller in use.
    std::shared_ptr<const Engine::AnimatorController> animatorController;
};

}  // namespace Duskreach::Player

#pragma once
// Shapes, shows, turns, tints and hides the aim indicators of the player. Entry 0 of the list
// is the range ring; the others show one targeting kind each.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/skill_action.h"

#include <vector>

namespace Duskreach::Abilities {
class Ability;
}
namespace Duskreach::Abilities::Targeting {
class TargetingStrategy;
}
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Player {

class Character;
class SkillIndicator;

class SkillIndicatorManager : public Engine::Component {
public:
    std::vector<Engine::Handle<SkillIndicator>> skillIndicators;
    Engine::Handle<Character> character;
    bool rangeRequired = false;
    int activeIndicator = 0;

    void SetCancelMaterial(bool isCancelling);
    void DisableIndicators();

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleAbilityActivated(const Abilities::Ability* ability, Abilities::Targeting::TargetingStrategy* strategy, SkillAction slot);
    void HandleStartTargeting(SkillAction skill);
    void HandleAimEnded(SkillAction skill);
    void HandleHoverCancel();
    SkillIndicator* Indicator(int index) const;
};

// The indicator rig under the player object: the ring and one generated shape per aim kind.
SkillIndicatorManager& BuildSkillIndicators(Engine::Object& player);

}  // namespace Duskreach::Player

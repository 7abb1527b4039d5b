#pragma once
// The player's experience total, from which the stat sheet derives the level. Gains are scaled
// by the experience bonus stat and the current action and reaction chains.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class EntityStats;

class Experience : public Engine::Component {
public:
    // Found on the same object on creation when not set.
    Engine::Handle<EntityStats> entityStats;
    Engine::Handle<Player::CharacterEvents> characterEvents;

    // Adds the scaled gain and raises the experience-gain event with the unscaled points.
    void GainExperience(int points);
    int GetExpPoint() const { return expPoints_; }
    void SetExpPoint(int points) { expPoints_ = points; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void HandleActionChained(int stacks);
    void HandleReactionChained(int stacks);
    void HandleStatsValueUpdated();

    int expPoints_ = 0;
    float expBoostModifier_ = 1.f;
    float actionStacksExpModifier_ = 0.f;
    float reactionStacksExpModifier_ = 0.f;
};

}  // namespace Duskreach::Combat

#pragma once
// Plays the actions an enemy's moves announce on its combat hub, where the kind's animation
// clips would: a melee action swings at the reach of the damage rig toward the target after a
// short wind-up, a spell strikes the ground at the target point after its cast, and either then
// reports the action performed to the brain, as the clip's last frame does.
#include "combat/enemy_action.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

namespace Duskreach::Enemies {

class EnemyActionPlayer : public Engine::Component {
public:
    float meleeWindUp = 0.25f;
    float castTime = 0.5f;
    float strikeRadius = 0.8f;

    // The hit of one action on whatever stands within radius of the point: each living player
    // entity there takes the rig's damage once.
    int Strike(Engine::Vec3 point, float radius);

protected:
    void OnEnable() override;

private:
    void HandleEnemyAction(EnemyAction action, Engine::Vec3 targetPosition, bool align);
    static Engine::Routine Swing(Engine::Handle<EnemyActionPlayer> self, Engine::Vec3 target, float wait, bool melee,
                                 bool lastBlow);
};

}  // namespace Duskreach::Enemies

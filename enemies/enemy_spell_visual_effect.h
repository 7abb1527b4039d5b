#pragma once
// A visual of an enemy's telegraph rig tied to one enemy action: the rig switches it on when
// the action starts and off when it ends. A directional one turns toward the telegraphed target;
// one aligned with the camera is also laid flat (tilted 45 degrees about the horizontal axis,
// drawn as its height narrowing).
#include "combat/enemy_action.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Enemies {

class EnemySpellVisualEffect : public Engine::Component {
public:
    EnemyAction spellActionType = EnemyAction::None;
    bool isDirectional = false;
    bool alignWithCamera = false;

    void EnableVisualEffect();
    void DisableVisualEffect();
    // Turns it to the angle of direction + 90 degrees, laid flat when alignWithCamera.
    void TurnToward(Engine::Vec2 direction);

protected:
    void OnCreate() override;

private:
    Engine::Vec3 baseScale_{1.f, 1.f, 1.f};
};

}  // namespace Duskreach::Enemies

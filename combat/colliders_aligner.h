#pragma once
// Turns a node of hit colliders toward the targets of its entity's abilities and enemy actions
// (tilted 45 degrees about x for the camera when asked). With doNotAlign the node ends every
// frame unrotated. The engine turns about z only; the full Euler angles are kept.
#include "combat/combat_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

class CollidersAligner : public Engine::Component {
public:
    Engine::ObjectHandle rotatingColliders;
    bool doNotAlign = true;
    bool alignWithCamera = false;
    Engine::Handle<CombatEvents> combatEvents;

    Engine::Vec3 currentDirection{};
    bool hasTarget = false;

    void AimAt(Engine::Vec3 point);
    void AlignToTarget(Engine::Vec3 euler);
    // The Euler angles the node was last given.
    Engine::Vec3 rotation() const { return rotation_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void LateTick() override;

private:
    void HandleTargetingEffect(Enemies::AddTargetingEffect* effect);
    void HandleAbilityTarget(Engine::Vec3 position, bool adjust);
    void HandleEnemyAction(Enemies::EnemyAction action, Engine::Vec3 position, bool align);
    void HandleEnemyActionPerformed();

    Engine::Vec3 rotation_{};
};

}  // namespace Duskreach::Combat

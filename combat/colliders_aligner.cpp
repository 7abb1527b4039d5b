/*
 * Hub events turn a world position into a z angle, and AlignToTarget is where that angle reaches
 * the node. hasTarget decides between the sources: a targeting effect or an ability target sets
 * it, enemy actions aim only while it is clear, and the performed event clears it and returns the
 * node to zero.
 */
#include "combat/colliders_aligner.h"

#include <cmath>

namespace Duskreach::Combat {

void CollidersAligner::OnCreate() {
    if (!combatEvents) combatEvents = object().GetComponentInParent<CombatEvents>();
}

void CollidersAligner::OnEnable() {
    CombatEvents* hub = combatEvents.get();
    if (!hub) return;
    Keep(hub->OnEnemyTargetingEffect.Subscribe(this, &CollidersAligner::HandleTargetingEffect));
    Keep(hub->OnAbilityTargetAquired.Subscribe(this, &CollidersAligner::HandleAbilityTarget));
    Keep(hub->OnEnemyAction.Subscribe(this, &CollidersAligner::HandleEnemyAction));
    Keep(hub->OnEnemyActionPerformed.Subscribe(this, &CollidersAligner::HandleEnemyActionPerformed));
}


void CollidersAligner::AimAt(Engine::Vec3 point) {
    const Engine::Vec3 self = object().position();
    // atan2 measures from +x, while zero on the node means +y, hence the 90: a target straight
    // above gives 90 - 90 = 0, one to the right 0 - 90 = -90.
    const float z = std::atan2(point.y - self.y, point.x - self.x) / Engine::kDegToRad - 90.f;
    currentDirection = {alignWithCamera ? 45.f : 0.f, 0.f, z};
    AlignToTarget(currentDirection);
}

void CollidersAligner::AlignToTarget(Engine::Vec3 euler) {
    rotation_ = euler;
    if (Engine::Object* node = rotatingColliders.get()) node->SetLocalRotationZ(euler.z);
}

void CollidersAligner::HandleTargetingEffect(Enemies::AddTargetingEffect*) {
    hasTarget = true;
    // The targeting effect's position is not known here yet; with doNotAlign the node rests.
    if (doNotAlign) AlignToTarget({});
}

void CollidersAligner::HandleAbilityTarget(Engine::Vec3 position, bool) {
    hasTarget = true;
    if (doNotAlign)
        AlignToTarget({});
    else
        AimAt(position);
}

void CollidersAligner::HandleEnemyAction(Enemies::EnemyAction, Engine::Vec3 position, bool) {
    if (!hasTarget) AimAt(position);
}

void CollidersAligner::HandleEnemyActionPerformed() {
    hasTarget = false;
    AlignToTarget({});
}

void CollidersAligner::LateTick() {
    // HandleEnemyAction aims without looking at doNotAlign, so this late pass puts the node back.
    if (doNotAlign) AlignToTarget({});
}

}  // namespace Duskreach::Combat

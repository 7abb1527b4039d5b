#include "player/prefab/melee_swing_window.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace Duskreach::Player {

void MeleeSwingWindow::OnEnable() {
    if (Combat::CombatEvents* hub = combatEvents.get()) Keep(hub->OnAutoAttack.Subscribe(this, &MeleeSwingWindow::HandleAutoAttack));
}

void MeleeSwingWindow::OnDisable() {
    left_ = 0.f;
    if (Engine::Collider* c = hitbox.get()) c->SetEnabled(false);
}

void MeleeSwingWindow::HandleAutoAttack(int, Engine::Vec3, float, bool ranged) {
    if (ranged) return;
    Engine::Collider* c = hitbox.get();
    if (!c) return;
    // Off and on again: a new swing is a new touch for what already stands in it.
    c->SetEnabled(false);
    c->SetEnabled(true);
    left_ = swingSeconds;
}

void MeleeSwingWindow::Tick() {
    if (left_ <= 0.f) return;
    left_ -= Engine::Time::deltaTime();
    if (left_ <= 0.f)
        if (Engine::Collider* c = hitbox.get()) c->SetEnabled(false);
}

}  // namespace Duskreach::Player

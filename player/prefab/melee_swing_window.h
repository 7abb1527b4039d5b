#pragma once
// Opens the melee hitbox's collider for the length of one swing: each melee step of the combo
// switches it on for swingSeconds of game time, so that the step's damage lands on what the
// sword passes through. Without it the collider stays off and a melee swing never hits.
#include "combat/combat_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Player {

class MeleeSwingWindow : public Engine::Component {
public:
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<Engine::Collider> hitbox;
    float swingSeconds = 0.2f;

    bool open() const { return left_ > 0.f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void HandleAutoAttack(int counter, Engine::Vec3 direction, float attackSpeed, bool ranged);
    float left_ = 0.f;
};

}  // namespace Duskreach::Player

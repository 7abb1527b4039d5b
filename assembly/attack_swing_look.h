#pragma once
// The drawn swing of a basic-attack step, there being no attack animation: a pale fan in front of
// the character along the step's direction with a bright blade sweeping across it, fading out over
// the swing. A ranged step gets a short narrow flash where its shot leaves.
#include "combat/combat_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Duskreach::Player {

struct AttackSwingLookDef {
    float seconds = 0.2f;
    // The fan's reach from the body and its opening, for a melee step and for a shot.
    float meleeReach = 1.7f;
    float meleeDegrees = 110.f;
    float shotReach = 0.8f;
    float shotDegrees = 36.f;
    Engine::Color fanColour{1.f, 0.97f, 0.85f, 0.42f};
    Engine::Color bladeColour{1.f, 1.f, 0.95f, 0.95f};
    // The body's middle over the feet, where the fan opens.
    float bodyHeight = 0.25f;
};

class AttackSwingLook : public Engine::Component {
public:
    explicit AttackSwingLook(const AttackSwingLookDef& def = {}) : def_(def) {}

    Engine::Handle<Combat::CombatEvents> combatEvents;
    // Made on creation when not set: the turning node with the fan and the blade.
    Engine::ObjectHandle pivot;
    Engine::ObjectHandle fan;
    Engine::ObjectHandle blade;

    bool showing() const { return left_ > 0.f; }
    // The way the last swing faced, in degrees from +x.
    float angle() const { return angle_; }
    bool lastRanged() const { return ranged_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateTick() override;

private:
    void HandleAutoAttack(int counter, Engine::Vec3 direction, float attackSpeed, bool ranged);
    void Show(bool visible);
    void Pose();

    AttackSwingLookDef def_;
    float left_ = 0.f;
    float angle_ = 0.f;
    bool ranged_ = false;
};

}  // namespace Duskreach::Player

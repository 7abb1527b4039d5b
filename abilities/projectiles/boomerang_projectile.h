#pragma once
// The thrown boomerang: a pooled object of its own that damages what it touches through its
// ContactDamageDealer. It flies to the aimed point at the skill's motion speed (the first enemy
// it meets on the way ends that leg and pushes it 4 units further), hangs there for the skill's
// collision duration, then comes back to its thrower, speeding up, and rests half a unit from
// it. The thrower catches it on contact once it has turned; its lifetime, counted from the
// throw, ends it in any case. Stepped per frame with plain arithmetic.
#include "combat/damage_skill_data.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

#include <cstdint>

namespace Duskreach::Combat {
class ContactDamageDealer;
}
namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Abilities::Projectiles {

class BoomerangProjectile : public Engine::Component {
public:
    enum class Phase : std::uint8_t { Idle, Outbound, Hovering, Returning, Resting };
    // The distance of the push the first enemy on the way gives it.
    static constexpr float kEnemyPushDistance = 4.f;
    // Within this distance of its thrower it stops coming back.
    static constexpr float kRestDistance = 0.5f;

    // The look turns the object about the view axis this fast (clockwise) while it flies.
    float spinDegreesPerSecond = 0.f;
    // Found on the object on creation when not wired.
    Engine::Handle<Combat::ContactDamageDealer> contactDamageDealer;

    // The caller takes it from the pool by skillData.damageSkillKey, places and scales it and
    // passes its own copy of the damage data; this switches it on. The sound, when given, must
    // outlive the throw.
    void InitializeBoomerang(const DamageSkillData& skillData, Engine::Object* owner, Engine::Vec3 targetPosition,
                             Engine::LayerMask layerMask, const Foundation::SoundEffectSO* loopSfx);
    bool TargetReached() const { return reachedTarget_; }
    Phase phase() const { return phase_; }
    const DamageSkillData& skillData() const { return skillData_; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void Tick() override;
    void OnDisable() override;

private:
    struct Leg {
        Engine::Vec3 from{};
        Engine::Vec3 to{};
        float duration = 0.f;
        float elapsed = 0.f;
        Engine::Ease ease = Engine::Ease::Linear;
        bool active = false;
        bool reachesTarget = false;
    };
    void StartLeg(Engine::Vec3 to, float duration, Engine::Ease ease, bool reachesTarget);
    void StepLeg(float dt);

    Engine::ObjectHandle owner_;
    Engine::Vec3 targetPosition_{};
    bool reachedTarget_ = false;
    DamageSkillData skillData_;
    const Foundation::SoundEffectSO* loopSfx_ = nullptr;
    Phase phase_ = Phase::Idle;
    Leg leg_;
    float hoverLeft_ = 0.f;
    float returnSpeed_ = 0.f;
    float lifetime_ = 0.f;
    std::int64_t launchFrame_ = -1;
    Engine::RoutineHandle loopSound_;
};

}  // namespace Duskreach::Abilities::Projectiles

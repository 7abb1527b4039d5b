#pragma once
// A pooled damage area around one contact dealer: skills and enemies take it from a pool, give
// it its damage, element, conditions and cooldown, and let it sit, follow a target, roam the
// room, grow, slide, pull bodies toward its centre, live for a while and shrink away.
#include "combat/damageable_skill.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/flow/ease.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <array>
#include <string>
#include <string_view>

namespace Duskreach::Abilities {
class DamageSkillData;
}
namespace Duskreach::Engine {
class Collider;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class ConditionParameters;
class ContactDamageDealer;
class Element;
class EntityStats;

class DamageZone : public Engine::Component, public Abilities::IDamageableSkill {
public:
    static constexpr int kPullBuffer = 32;

    // Designer: switched on and off by the toggled skill of that name.
    bool isToggleable = false;
    std::string toggleableString;

    void InitializeDamageZone(Engine::Object* target, bool followsTarget, bool roaming, float roamingRadius, float speed,
                              float duration, const Foundation::SoundEffectSO* loopSfx);
    void InitializeDamageZoneEffects(EntityStats* creator, const DamageParameters& damageParameters, const Element* element,
                                     float chanceToApply, const ConditionParameters* conditionParameters, float contactCooldown,
                                     bool dealsDamage, Player::SkillAction skillAction, Player::PassiveCategory passiveCat,
                                     ReactionType reactionType);
    // The same pull at every distance inside the radius, on every physics step until the zone goes.
    void InitializeAttractionForce(float attractionForce, float radius, Engine::LayerMask layerMask);
    void StartMotionEffect(Engine::Vec3 motionDirection, float motionDuration, float range, Engine::Ease easeMode);
    void StartScalingEffect(Engine::Vec3 startScale, Engine::Vec3 endScale, float scalingDuration);
    void InitializeDamageSkill(EntityStats* applier, const Abilities::DamageSkillData& skillData,
                               Engine::Vec3 facingDirection) override;
    Engine::Object* GetGameObject() override { return &object(); }
    ContactDamageDealer* dealer() const;
    bool isPlayerDead() const { return isPlayerDead_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static Engine::Routine Roam(Engine::Handle<DamageZone> self, float radius);
    static Engine::Routine Follow(Engine::Handle<DamageZone> self, Engine::Handle<Engine::Object> target);
    static Engine::Routine Lifetime(Engine::Handle<DamageZone> self, float duration);
    static Engine::Routine Pull(Engine::Handle<DamageZone> self, float force, float radius, Engine::LayerMask mask);

    void HandleGameEvent(std::string_view name);
    void HandleToggle(const std::string& name, bool isActive, Player::SkillAction skill);
    void HandleToggledOff(Player::SkillAction skill);

    Engine::Handle<ContactDamageDealer> contactDamageDealer_;
    Engine::RoutineHandle damageZoneCoroutine_;
    Engine::RoutineHandle attractionForceCoroutine_;
    Engine::RoutineHandle zoneLoopSfxCoroutine_;
    float speed_ = 0.f;
    float scalingDuration_ = 0.f;
    bool isPlayerDead_ = false;
    std::array<Engine::Collider*, kPullBuffer> colliders_{};
};

}  // namespace Duskreach::Combat

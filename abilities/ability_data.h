#pragma once
// The context of one ability activation: who uses it, what and where it aims at, the sizes the
// effects read and the element and conditions the effects add. It is shared by the targeting
// strategy and every effect of the activation and lives while any of them holds it. From its
// creation until its activation completes it listens for the player's cancel and release of an
// aimed skill: a cancel marks it, and a cancelled context starts no effect. Every attack makes
// one, so MakeAbilityData takes them from recycled memory, and the contexts share one
// subscription to each of the two events instead of subscribing one by one.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/shared/skill_action.h"

#include <memory>

namespace Duskreach::Combat {
class CombatEvents;
class ConditionParameters;
class Element;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {

struct AbilityData {
    explicit AbilityData(Engine::Object* user, Engine::Vec3 targetPoint = {});
    virtual ~AbilityData();
    AbilityData(const AbilityData&) = delete;
    AbilityData& operator=(const AbilityData&) = delete;

    Engine::ObjectHandle user;
    Engine::Handle<Combat::CombatEvents> userCombatEvents;
    Engine::ObjectHandle target;
    Engine::Vec3 targetPoint{};
    float abilityRange = 0.f;
    float abilityWidth = 0.f;
    float coneAngle = 360.f;
    float stepAngleSpread = 0.f;
    int numberOfInstances = 1;
    const Combat::Element* abilityElement = nullptr;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    bool cancelled = false;
    bool aquireCameraRotation = false;

    Engine::Object* GetUser() const { return user.get(); }
    Engine::Object* GetTarget() const { return target.get(); }
    Engine::Vec3 GetTargetPoint() const { return targetPoint; }
    float GetAbilityRange() const { return abilityRange; }
    float GetAbilityWidth() const { return abilityWidth; }
    float GetConeAngle() const { return coneAngle; }
    int GetNumberOfInstances() const { return numberOfInstances; }
    float GetStepAngleSpread() const { return stepAngleSpread; }
    const Combat::Element* GetAbilityElement() const { return abilityElement; }
    const std::shared_ptr<const Combat::ConditionParameters>& GetAbilityConditions() const { return conditions; }
    bool UseCameraRotation() const { return aquireCameraRotation; }
    bool IsCancelled() const { return cancelled; }

    void SetTarget(Engine::Object* object) { target = object; }
    void SetTargetPoint(Engine::Vec3 point) { targetPoint = point; }
    void SetAbilityRange(float range) { abilityRange = range; }
    void SetAbilityWidth(float width) { abilityWidth = width; }
    void SetConeAngle(float angle) { coneAngle = angle; }
    void SetNumberOfInstances(int count) { numberOfInstances = count; }
    void SetStepAngleSpread(float spread) { stepAngleSpread = spread; }
    void SetAbilityElement(const Combat::Element* element) { abilityElement = element; }
    void SetAbilityConditions(std::shared_ptr<const Combat::ConditionParameters> parameters) { conditions = std::move(parameters); }
    void SetCameraRotation() { aquireCameraRotation = true; }

    // The user's combat hub; none, with the warning "User combat events is null", without one.
    Combat::CombatEvents* UserCombatEvents() const;
    bool listening() const { return listening_; }
    // Stops listening for cancel and release.
    void Unsubscribe();
    virtual void Dispose() { Unsubscribe(); }

private:
    friend class ContextListeners;
    void HandleCancelled(Player::SkillAction skill);
    void HandleReleased(Player::SkillAction skill);
    bool listening_ = false;
};

// A shared context in recycled memory; the way every activation makes its context.
std::shared_ptr<AbilityData> MakeAbilityData(Engine::Object* user, Engine::Vec3 targetPoint = {});

}  // namespace Duskreach::Abilities

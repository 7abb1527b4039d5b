/*
 * Declares a field whose state lies in three places: the collider says whether it is open, the
 * cooldown flag whether a hit may open it, and the tween handle which animation is running.
 * Initialisation comes first and may be repeated for each new grade. After that the damage event
 * opens the field, and the physics callback leads to the pushes.
 */
#pragma once
// DistortionField on the player: a trigger circle on its own object, closed until a hit opens
// it; while open it pushes the enemies inside on every physics step. The push sound is held to a
// few a second: once per pushed enemy per step would be a roar.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "passives/i_passive_displayable.h"

#include <functional>

namespace Duskreach::Engine {
class CircleCollider;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::Passives {

class DistortionFieldPassive;

class DistortionFieldComponent : public Engine::Component, public IPassiveDisplayable {
public:
    // In seconds, so about four sounds a second at most.
    static constexpr float kPushSoundInterval = 0.25f;

    void InitializeDistortionFieldPassive(const DistortionFieldPassive& passive);
    void PushBack(Combat::EnemyEntity& enemy);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    // Falls from 1 to 0 as the timer runs down: 6 s left of 8 gives 0.75. A cooldown of zero
    // yields 0 instead of a division by zero.
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    void OnTriggerStay(Engine::Collider& other) override;

    // False before initialisation, when there is no collider yet; radius() gives 0 then.
    bool open() const;
    float radius() const;
    int pushSounds() const { return pushSounds_; }

protected:
    void OnDisable() override { tween_.Kill(); }

private:
    void StaticEvents_OnCharacterDamaged(const Combat::DamageResult& result, float hpPercent, bool shieldActive);
    void TweenField(bool open, bool closeWhenDone);
    // The routines are static and take a handle, because the component may be gone when a wait
    // ends; they test it before going on.
    static Engine::Routine OpenDistortionField(Engine::Handle<DistortionFieldComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<DistortionFieldComponent> self);
    static Engine::Routine Tween(Engine::Handle<DistortionFieldComponent> self, bool open, bool closeWhenDone, float expansion,
                                 float fade, float from, float to, Engine::Ease expansionEase, Engine::Ease fadeEase);

    Engine::Handle<Engine::CircleCollider> collider_;
    Engine::ObjectHandle fieldLook_;
    Engine::Handle<Engine::SpriteRenderer> fieldRenderer_;
    Engine::RoutineHandle tween_;
    Foundation::SoundEffectSO activationSfx_;
    Foundation::SoundEffectSO pushSfx_;
    float fieldDuration_ = 0.f;
    float cooldown_ = 0.f;
    float repelForce_ = 0.f;
    float expansionDuration_ = 0.f;
    float fadeDuration_ = 0.f;
    float currentCdTimer_ = 0.f;
    // Both scales serve as the look's scale and as the collider's radius in world units.
    float startScale_ = 0.f;
    float endScale_ = 0.f;
    Engine::Ease expansionEase_ = Engine::Ease::Linear;
    Engine::Ease fadeEase_ = Engine::Ease::Linear;
    bool onCooldown_ = false;
    bool initialized_ = false;
    // Far enough in the past that the first push sounds even at time 0.
    float lastPushSound_ = -1000.f;
    int pushSounds_ = 0;
};

}  // namespace Duskreach::Passives

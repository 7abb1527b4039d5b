/*
 * Declares a player component that is at once an event listener, a source for the passive display
 * and a saved item. The handlers and routines change the private state, while the public getters
 * only read it. InitializeGuardianAngel must run before the rest has an effect.
 */
#pragma once
// GuardianAngel on the player: keeps the guardian threshold of the player's Health armed from
// the hit points at the start of each damage window, and answers its activation with the
// invincibility and the cooldown. The activation count rides in the run record.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "passives/i_passive_displayable.h"
#include "passives/i_passive_loadable.h"

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class GuardianAngelPassive;

class GuardianAngelComponent : public Engine::Component, public IPassiveDisplayable, public IPassiveLoadable {
public:
    static constexpr const char* kIdentifier = "GuardianAngel";

    void InitializeGuardianAngel(const GuardianAngelPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    // Share of the cooldown still to run: 15 of 60 seconds gives 0.25. A zero cooldown gives 0
    // instead of a division by zero.
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    std::string PassiveIdentifier() const override { return kIdentifier; }
    PassiveProgress GetPassiveData() const override { return {activationCount_, 0, 0, 0}; }
    // Must come after the first successful InitializeGuardianAngel, which sets the count to zero.
    void LoadPassiveData(int value1, int, int, int) override { activationCount_ = value1; }

    int activationCount() const { return activationCount_; }
    int hpTrigger() const { return hpTrigger_; }
    bool onCooldown() const { return onCooldown_; }

private:
    void OnTakeDamageEvent(float percent, int current, const Combat::DamageResult& result);
    void OnGuardianAngelActivatedEvent();
    void SetGuardianAngelTrigger();
    static Engine::Routine DPSCoroutine(Engine::Handle<GuardianAngelComponent> self);
    static Engine::Routine Undamageable(Engine::Handle<GuardianAngelComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<GuardianAngelComponent> self);

    Engine::Handle<Player::Character> character_;
    Engine::RoutineHandle undamagedCoroutine_;
    // The wait that closes the damage window; hits outside the cooldown replace it.
    Engine::RoutineHandle dpsCoroutine_;
    Engine::ObjectHandle vfx_;
    Foundation::SoundEffectSO sfx_;
    int hpTrigger_ = 0;
    float cooldown_ = 0.f;
    float currentCdTimer_ = 0.f;
    float invincibilityTime_ = 0.f;
    float damageTimeArc_ = 0.f;
    float damageTrigger_ = 0.f;
    bool initialized_ = false;
    // Still false during the invincibility, since StartCooldown sets it afterwards.
    bool onCooldown_ = false;
    // While true, further hits leave the threshold where the window's first hit put it.
    bool dpsInitiated_ = false;
    int activationCount_ = 0;
};

}  // namespace Duskreach::Passives

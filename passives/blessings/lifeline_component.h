#pragma once
// Lifeline on the player: raises its shield on a low hit, follows the shield's points, converts
// what is left after its duration and recharges; keeps the damage reduction in step with any
// shield on the player. Shield granted and health healed ride in the run record.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "passives/i_passive_displayable.h"
#include "passives/i_passive_loadable.h"

#include <vector>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class LifelinePassive;

class LifelineComponent : public Engine::Component, public IPassiveDisplayable, public IPassiveLoadable {
public:
    static constexpr const char* kIdentifier = "Lifeline";
    static constexpr int kOrbs = 8;
    static constexpr float kOrbRadius = 0.7f;

    void InitialiseLifelinePassive(const LifelinePassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override;
    float GetPassiveDisplayablePercent() const override;
    std::string GetDescription() override;

    std::string PassiveIdentifier() const override { return kIdentifier; }
    PassiveProgress GetPassiveData() const override { return {shieldGranted_, healed_, 0, 0}; }
    void LoadPassiveData(int value1, int value2, int, int) override {
        shieldGranted_ = value1;
        healed_ = value2;
    }

    bool shieldReady() const { return shieldReady_; }
    bool damageReductionActive() const { return dmgReductionActive_; }
    int shieldGranted() const { return shieldGranted_; }
    int healed() const { return healed_; }

protected:
    // The reduction is the blessing's to give and to take back: left applied, it would stay for
    // the rest of the run.
    void OnDisable() override;

private:
    void CombatEvents_OnTakeDamage(float percent, int currentHealth, const Combat::DamageResult& result);
    void CombatEvents_OnShieldDamaged(int shieldPoints, int damageAbsorbed);
    void CombatEvents_OnShieldFallen();
    void ShieldReady();
    void StacksVisualUpdate(int grade, float radius);
    void SetDamageReduction(bool active);
    static Engine::Routine Tick(Engine::Handle<LifelineComponent> self);

    Engine::Handle<Player::Character> character_;
    Engine::RoutineHandle tickCoroutine_;
    Foundation::SoundEffectSO activationSoundEffect_;
    float shieldCooldown_ = 0.f;
    float shieldDuration_ = 0.f;
    float amountToConvertToHeal_ = 0.f;
    float activationCondition_ = 0.f;
    float shieldPointsPercent_ = 0.f;
    float shieldedDmgRed_ = 0.f;
    int passiveGrade_ = 1;
    Engine::ObjectHandle shieldActiveVfx_;
    Engine::ObjectHandle shieldReadyVfx_;
    std::vector<Engine::ObjectHandle> stacksVisual_;
    std::string sb_;
    int currentShieldPoints_ = 0;
    int shieldGranted_ = 0;
    int healed_ = 0;
    bool listening_ = false;
    bool shieldReady_ = false;
    bool dmgReductionActive_ = false;
    float currentShieldTime_ = 0.f;
    float currentShieldCDTimer_ = 0.f;
};

}  // namespace Duskreach::Passives

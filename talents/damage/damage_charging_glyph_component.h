/*
 * Declares a talent whose settings are plain public fields, read when the talent is applied or
 * when a hit arrives, and whose running charge doubles as the displayed value.
 */
#pragma once
// Damage dealt or taken charges it; when the charge is full, a strike on every enemy around the
// player.
#include "combat/damage_parameters.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Glyphs::Effects {

class DamageChargingGlyphComponent : public ShownTalent {
public:
    // Both flags may be set. They are read only in ApplyTalentEffect, so a later change needs
    // another call.
    bool OnDamageDealtCharging = false;
    bool OnDamageTakenCharging = false;
    std::vector<Combat::DamageType> damageTypes;
    // True picks hpPercentThreshold as the source of the threshold, false picks chargeThreshold.
    bool chargesBasedOnHpPercent = false;
    float hpPercentThreshold = 0.f;
    int chargeThreshold = 0;
    float effectCooldown = 0.f;
    Combat::DamageParameters damageParameters;
    float effectRange = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    Engine::ObjectHandle visualEffect;
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;
    int currentCharge = 0;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentCharge); }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void Charge(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects

#pragma once
// Damage taken charges it; when the charge is full, a shield of a share of maximum health that
// decays away after a while.
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Glyphs::Effects {

class TitanGuardGlyphComponent : public ShownTalent {
public:
    std::vector<Combat::DamageType> damageTypes;
    bool chargesBasedOnHpPercent = false;
    float hpPercentThreshold = 0.f;
    int damageThreshold = 0;
    float flatShieldAmount = 0.f;
    float percentHpShieldAmount = 0.f;
    float effectCooldown = 0.f;
    float shieldStartDecay = 0.f;
    float shieldDecayDuration = 0.f;
    int currentCharge = 0;

    TitanGuardGlyphComponent() : ShownTalent(true) {}
    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentCharge); }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }
    void Stop() override;

private:
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& hit);
    Engine::RoutineHandle shieldRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects

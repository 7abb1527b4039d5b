#pragma once
// A step of the player's skills that heals and restores mana, once or in ticks over a duration;
// the ticking is bound to the player object. Completes at once.
#include "abilities/ability_effect.h"

namespace Duskreach::Abilities::AbilityEffects {

class ApplyAttributeEffect : public AbilityEffect {
public:
    bool overtime = false;
    float duration = 0.f;
    float tickRate = 0.f;
    bool healOnCast = false;
    int baseHealAmount = 0;
    float percentageOfHealth = 0.f;
    bool gainManaOnCast = false;
    int baseManaAmount = 0;
    float percentageOfMana = 0.f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    // What one tick gives on these maxima.
    int HealAmount(int maxHp) const;
    int ManaAmount(int maxMp) const;
};

}  // namespace Duskreach::Abilities::AbilityEffects

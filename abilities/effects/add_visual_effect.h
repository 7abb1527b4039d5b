#pragma once
// A step that only carries the address of a damage visual for whoever reads the ability's list
// of steps. Completes at once.
#include "abilities/ability_effect.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddVisualEffect : public AbilityEffect {
public:
    std::string damageVisualEffect;

    void StartEffect(const std::shared_ptr<AbilityData>&, EffectFinished finished) override {
        if (finished) finished();
    }
    void ReadFields(const Engine::Json& data) override {
        Engine::JsonDetail::ReadMember(data, "damageVisualEffect", damageVisualEffect);
    }
};

}  // namespace Duskreach::Abilities::AbilityEffects

#pragma once
// A step that hangs a trail on the user for a while: a new instance of the blinkTrailPrefab
// template as the user's child, destroyed after duration seconds (or with the user). A missing
// template is logged and shows nothing. Completes at once.
#include "abilities/ability_effect.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddBlinkTrailEffect : public AbilityEffect {
public:
    // The template's asset address.
    std::string blinkTrailPrefab;
    float duration = 0.f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

private:
    static Engine::Routine Trail(Engine::ObjectHandle trail, float duration);
};

}  // namespace Duskreach::Abilities::AbilityEffects

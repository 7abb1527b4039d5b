#pragma once
// A step that throws the current player towards the aimed point: one velocity motion on the
// player's motion hub, along the way to the point (not normalised, so a farther aim throws
// harder) at the controls' move speed. Without a player it does nothing. Completes at once.
#include "abilities/ability_effect.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddDashEffect : public AbilityEffect {
public:
    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects

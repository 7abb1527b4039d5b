/*
 * Runs the completion callback, when one was given, inside StartEffect itself; the activation data
 * goes unread.
 */
#include "abilities/effects/add_delay_finish_effect.h"

#include "abilities/ability_data.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddDelayFinishEffect::StartEffect(const std::shared_ptr<AbilityData>& /*data*/, EffectFinished finished) {
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects

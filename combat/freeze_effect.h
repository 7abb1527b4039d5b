#pragma once
// Freeze: a visual at the aim point, the Freeze condition for freezeDuration, then the
// effect's own conditions rolled with the caster as applier.
#include "combat/condition_parameters.h"
#include "combat/reaction_effect.h"

#include <optional>
#include <string>

namespace Duskreach::Combat {

class FreezeEffect : public ReactionEffect {
public:
    float freezeDuration = 0.f;
    std::string freezeKey;
    ConditionParameters freezeCondition;
    std::optional<Foundation::SoundEffectSO> unfreezeSoundEffect;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(FreezeEffect, freezeDuration, freezeKey, freezeCondition, unfreezeSoundEffect)

}  // namespace Duskreach::Combat

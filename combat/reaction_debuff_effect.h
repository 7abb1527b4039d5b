#pragma once
// A generic reaction kind: a visual at the target and conditions rolled on it.
#include "combat/condition_parameters.h"
#include "combat/reaction_effect.h"

#include <string>

namespace Duskreach::Combat {

class ReactionDebuffEffect : public ReactionEffect {
public:
    ConditionParameters conditions;
    std::string reactionVfxKey;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(ReactionDebuffEffect, conditions, reactionVfxKey)

}  // namespace Duskreach::Combat

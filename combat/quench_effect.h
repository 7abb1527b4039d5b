#pragma once
// Quench: a visual at the target's aim point.
#include "combat/reaction_effect.h"

#include <string>

namespace Duskreach::Combat {

class QuenchEffect : public ReactionEffect {
public:
    std::string quenchKey;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(QuenchEffect, quenchKey)

}  // namespace Duskreach::Combat

#pragma once
// Quicksand: a field that does not hurt; what touches it gets the element (by chance) and the
// effect's conditions, once per contact cooldown per entity.
#include "combat/condition_parameters.h"
#include "combat/element_type.h"
#include "combat/reaction_effect.h"

#include <string>

namespace Duskreach::Combat {

class QuicksandEffect : public ReactionEffect {
public:
    float quicksandDuration = 0.f;
    float contactCooldown = 1.f;
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;  // fraction
    ConditionParameters conditionsOnContact;
    std::string quicksandKey;
    float quicksandRadius = 1.f;
    float expandDuration = 0.f;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(QuicksandEffect, quicksandDuration, contactCooldown, element, baseChanceToApplyElement, conditionsOnContact,
                        quicksandKey, quicksandRadius, expandDuration)

}  // namespace Duskreach::Combat

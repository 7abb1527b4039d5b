#pragma once
// Ignite: a blast that grows from the target and hits what it reaches, with the effect's
// element when the element chance comes up.
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "engine/flow/ease.h"

#include <string>

namespace Duskreach::Combat {

class IgniteEffect : public ReactionEffect {
public:
    float igniteRange = 1.f;
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;  // fraction
    std::string igniteKey;
    Engine::Vec3 initialSize{0.1f, 0.1f, 0.1f};
    float expansionDuration = 0.f;
    Engine::Ease easeType = Engine::Ease::Default;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    void Read(const Engine::Json& json);
};

}  // namespace Duskreach::Combat

#pragma once
// Gale: a storm around the target that hits what touches it once per tick; it grows, lasts, and goes.
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"

#include <optional>
#include <string>

namespace Duskreach::Combat {

class GaleEffect : public ReactionEffect {
public:
    float stormRadius = 1.f;
    float galeDuration = 0.f;
    float tickInterval = 1.f;
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;  // fraction
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    std::string galeKey;
    Engine::Vec3 initialSize{0.1f, 0.1f, 0.1f};
    std::optional<Foundation::SoundEffectSO> stormSoundEffect;
    float expansionDuration = 0.f;
    Engine::Ease easeType = Engine::Ease::Default;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    void Read(const Engine::Json& json);
};

}  // namespace Duskreach::Combat

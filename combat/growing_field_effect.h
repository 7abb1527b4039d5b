#pragma once
// The reactions whose field grows from the target: Ignite's blast, Blaze's burning aura, Gale's
// storm and the Sandstorm that follows its target. One effect; the kind says how the field hits,
// how it ends and what the designer data calls its members.
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"

#include <optional>
#include <string>

namespace Duskreach::Combat {

enum class GrowingFieldKind {
    Ignite,     // a blast hitbox that hits what it reaches while it grows, then goes
    Blaze,      // a contact field that ticks, grows, lasts and goes
    Gale,       // as Blaze, with a storm sound of its own
    Sandstorm,  // a contact field that follows the target; its follower hides it
};

class GrowingFieldEffect : public ReactionEffect {
public:
    explicit GrowingFieldEffect(GrowingFieldKind kind) : kind_(kind) {}

    // The designer data's names are the kinds' own (auraRadius, galeKey, ...); see Read.
    float finalSize = 1.f;     // the scale it grows to, on all three axes
    float duration = 0.f;      // how long it stays once grown (Sandstorm: how long it follows)
    float tickInterval = 1.f;  // Blaze, Gale
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;                           // fraction
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();  // Blaze, Gale
    std::string fieldKey;                                           // the pool key
    Engine::Vec3 initialSize{0.1f, 0.1f, 0.1f};
    std::optional<Foundation::SoundEffectSO> fieldSoundEffect;  // Gale
    float expandDuration = 0.f;
    Engine::Ease easeType = Engine::Ease::Default;

    GrowingFieldKind kind() const { return kind_; }

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    // Reads the members the kind's designer data has, under the kind's names, in its order.
    void Read(const Engine::Json& json);

private:
    GrowingFieldKind kind_;
};

}  // namespace Duskreach::Combat

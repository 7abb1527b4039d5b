#pragma once
// The target finder of an ability. StartTargeting fills the activation's aimed point and the
// sizes its effects read, then calls finished once. Strategies are designer assets; the
// player's skill copies each hold their own clone, since aiming keeps state on the strategy.
#include "abilities/targeting/targeting_type.h"
#include "engine/core/inline_function.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/save/json.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
struct AbilityData;
}

namespace Duskreach::Abilities::Targeting {

using TargetingFinished = Engine::CopyableInlineFunction<void()>;

class TargetingStrategy {
public:
    virtual ~TargetingStrategy() = default;

    Enums::TargetingType targetingType = Enums::TargetingType::Self;
    std::string indicatorMaterial;
    float targetingRange = 1.f;
    float targetingWidth = 1.f;
    bool rangeRequired = false;

    virtual void StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill,
                                TargetingFinished finished) = 0;
    // A field-by-field copy unless the strategy says otherwise.
    virtual std::shared_ptr<TargetingStrategy> Clone() const = 0;
    // Reads the designer fields; a wrong field type throws.
    virtual void ReadFields(const Engine::Json& data);

protected:
    TargetingStrategy() = default;
    TargetingStrategy(const TargetingStrategy&) = default;
    TargetingStrategy& operator=(const TargetingStrategy&) = default;
};

// A layer mask from a list of layer names; unknown names are logged and left out.
Engine::LayerMask ReadLayerMask(const Engine::Json& data, const char* member, Engine::LayerMask fallback);

// The vector scaled to unit length; zero when its length is at most 0.00001.
Engine::Vec3 NormalizedOrZero(Engine::Vec3 v);

// The range lines of skill descriptions: "{1}: <color=#4BFF4A>{0}</color>\n" and friends.
std::string RangeLine(std::string_view label, float value);

}  // namespace Duskreach::Abilities::Targeting

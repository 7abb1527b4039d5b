#pragma once
// The look of a talent skill: its visual shows for a while at each execution of the talent-skill
// slot.
#include "engine/core/object.h"
#include "talents/talent_component.h"

#include <memory>

namespace Duskreach::Abilities {
class Ability;
}

namespace Duskreach::Glyphs::Effects {

class ActiveAbilityGlyphComponent : public TalentComponent {
public:
    std::shared_ptr<const Abilities::Ability> glyphAbility;  // not read
    bool hasVisualEffectInChildren = false;
    Engine::ObjectHandle visualEffectPrefab;
    float visualEffectDuration = 0.f;

    void ApplyTalentEffect(int level) override;
};

}  // namespace Duskreach::Glyphs::Effects

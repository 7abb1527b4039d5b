#pragma once
// While a shield holds, an enemy that strikes the player from close by is marked with an element.
#include "talents/talent_component.h"

namespace Duskreach::Combat {
class Element;
struct DamageResult;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ClayReflectionComponent : public TalentComponent {
public:
    const Combat::Element* elementToApply = nullptr;
    float applyRange = 0.f;

    void ApplyTalentEffect(int level) override;

private:
    void HandleCharacterDamaged(const Combat::DamageResult& hit, float healthPercent, bool isShieldActive);
};

}  // namespace Duskreach::Glyphs::Effects

#pragma once
// Damage the player deals of its type wears a stack down; when it is spent, the player's attacks
// carry an element for a while, and the stack waits out its own timer before it counts again.
#include "foundation/shared/damage_type.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
class Element;
struct DamageResult;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementInfuseGlyphComponent : public ShownTalent {
public:
    const Combat::Element* elementToApply = nullptr;
    Combat::DamageType damageType = Combat::DamageType::Physical;
    int damageThreshold = 0;
    float infuseDuration = 0.f;
    float infuseCooldown = 0.f;
    int damageStack = 0;
    float timer = 0.f;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(damageStack); }
    float GetPassiveDisplayablePercent() const override { return CooldownFill(timer, infuseCooldown); }

protected:
    float DisplayedCooldown() const override { return infuseCooldown; }
    void Tick() override;

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects

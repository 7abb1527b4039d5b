#pragma once
// Damage the player takes from enemies charges it; when the charge is full, a ring of thorn zones
// rises around the player, the first along the last movement direction.
#include "combat/damage_parameters.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

#include <string>

namespace Duskreach::Glyphs::Effects {

class ThornedSiphonsComponent : public ShownTalent {
public:
    // The pool key of the zone's template.
    std::string zonePrefab;
    int zonesNum = 0;
    float zoneRadius = 0.f;
    float zoneDuration = 0.f;
    Combat::DamageType damageType = Combat::DamageType::Physical;
    int damageChargeThreshold = 0;
    float effectCooldown = 0.f;
    Combat::DamageParameters damageParameters;
    float damageConversionToHealth = 0.f;
    float tickInterval = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    int currentDamageCharges = 0;

    void ApplyTalentEffect(int level) override;
    // Every zone at once, with no charge or cooldown.
    void PerformThornsRetribution();
    // Where zone index stands: the last direction turned by (360 ÷ zonesNum in whole degrees) × index.
    Engine::Vec3 ZonePosition(int index) const;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentDamageCharges); }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleCharacterDamaged(const Combat::DamageResult& hit, float healthPercent, bool isShieldActive);
};

}  // namespace Duskreach::Glyphs::Effects

#pragma once
// A hit that leaves the player at or below a share of its health (the killing one too) brings a
// burst of regeneration, boosts and a stun on the enemies around, once per cooldown.
#include "combat/stat_change.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Glyphs::Effects {

class LastStandGlyphComponent : public ShownTalent {
public:
    float triggerHpPercent = 0.f;
    float effectDuration = 0.f;
    bool regenerateHp = false;
    float regenHpPercent = 0.f;
    bool regenerateMp = false;
    float regenMpPercent = 0.f;
    bool addStatBoost = false;
    std::vector<Combat::StatBoost> statBoosts;
    bool addAoeStun = false;
    float aoeStunRadius = 0.f;
    float stunDuration = 0.f;
    Engine::LayerMask stunLayerMask = Engine::LayerMask::Everything();
    float effectCooldown = 0.f;
    Engine::ObjectHandle visualEffect;
    const Foundation::SoundEffectSO* soundEffect = nullptr;

    LastStandGlyphComponent() : ShownTalent(true) {}
    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects

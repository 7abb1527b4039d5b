#pragma once
// A reaction hit on a living enemy is followed, after a delay, by extra reaction damage and one
// more reaction-chain stack.
#include "foundation/shared/reaction_type.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Glyphs::Effects {

class ReactionSynergyGlyphComponent : public ShownTalent {
public:
    std::vector<Combat::ReactionType> reactionTypes;
    float extraDamageMultiplier = 0.f;
    float effectCooldown = 0.f;
    float damageDelay = 0.f;
    const Abilities::ImpactEffectSO* pooledVisualEffect = nullptr;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit, Combat::ReactionType reaction);
};

}  // namespace Duskreach::Glyphs::Effects

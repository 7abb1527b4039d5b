#pragma once
// Each of the player's reactions of the chosen kinds adds more reaction-chain stacks.
#include "foundation/shared/reaction_type.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class EntityStats;
class Reaction;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ReactionChainEnhancerComponent : public ShownTalent {
public:
    std::vector<Combat::ReactionType> reactionTypes;
    int additionalReactionStacks = 0;
    float effectCooldown = 0.f;
    const Abilities::ImpactEffectSO* impactEffect = nullptr;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleReaction(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
};

}  // namespace Duskreach::Glyphs::Effects

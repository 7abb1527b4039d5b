/*
 * Adds reaction-chain stacks when the player triggers one of the listed reactions, with an
 * optional impact on the target. The handler filters by cooldown, applier and reaction type before
 * it acts. A missing target or impact effect drops only the impact, not the stacks.
 */
#include "talents/elements/reaction_chain_enhancer_component.h"

#include "combat/action_chain_manager.h"
#include "combat/entity_stats.h"
#include "combat/ranged_entity.h"
#include "combat/reaction.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ReactionChainEnhancerComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &ReactionChainEnhancerComponent::HandleReaction);
    onCooldown = false;
    cooldownTimer = 0.f;
}

void ReactionChainEnhancerComponent::HandleReaction(const Combat::Reaction* reaction, Combat::EntityStats* applier,
                                                    Combat::EntityStats* target) {
    if (onCooldown || !reaction || !IsPlayer(applier) || !Contains(reactionTypes, reaction->reactionType)) return;
    if (impactEffect && target) {
        const Combat::IRangedEntity* ranged = target->object().GetComponent<Combat::IRangedEntity>();
        // A target with IRangedEntity supplies its own aim point; others use their object
        // position.
        PlayImpact(impactEffect, ranged ? ranged->GetRangedTarget() : target->object().position());
    }
    if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) chains->ReactionChained(additionalReactionStacks);
    // At zero or below the flag stays clear, so the next matching reaction counts as well.
    if (effectCooldown > 0.f) {
        onCooldown = true;
        StartEffectCooldown(effectCooldown);
    }
}

}  // namespace Duskreach::Glyphs::Effects

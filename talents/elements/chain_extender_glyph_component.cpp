/*
 * Gives a lapsed action chain or reaction chain its last count back. Both chain events lead to one
 * handler, which keeps a separate remembered count for each chain but shares one cooldown flag, so
 * restoring either chain blocks both. ApplyTalentEffect clears the old subscriptions before adding
 * new ones, then resets the counts and the flag.
 */
#include "talents/elements/chain_extender_glyph_component.h"

#include "combat/action_chain_manager.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ChainExtenderGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnActionChained.Subscribe([this](int stacks) { HandleChain(stacks, false); });
    listening_ += Foundation::GameStaticEvents::OnReactionChained.Subscribe([this](int stacks) { HandleChain(stacks, true); });
    onCooldown = false;
    actionChainStacks = reactionChainStacks = 0;
    cooldownTimer = 0.f;
    ShowVisual(extensionVisualEffect, false);
}

void ChainExtenderGlyphComponent::HandleChain(int stacks, bool reaction) {
    int& remembered = reaction ? reactionChainStacks : actionChainStacks;
    // Zero is the lapse. After counts of 3 and then 0, the 3 is still remembered, and a successful
    // roll sends it back to the manager.
    if (stacks != 0) {
        remembered = stacks;
        return;
    }
    if (onCooldown || !TalentChance(chainExtensionChance)) return;
    onCooldown = true;
    // The restore raises the chain event again, in here; it finds the cooldown set, and its count
    // is overwritten below.
    const int restored = remembered;
    if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) {
        if (reaction)
            chains->ReactionChained(restored);
        else
            chains->ActionChained(restored);
    }
    ShowVisual(extensionVisualEffect, true);
    PlaySound(extensionSoundEffect);
    remembered = 0;
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects

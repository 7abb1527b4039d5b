/*
 * Adds the configured values to the character's heal and mana-recovery boosts as soon as the
 * talent is applied, whatever its level, with no event subscriptions.
 */
#include "talents/sustain/recover_boost_glyph_component.h"

#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/log.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void RecoverBoostGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    if (!c) {
        Engine::Log::Error("Character not found");
        return;
    }
    // The values join the multipliers as they are (they start at 1).
    if (healBoost)
        if (Combat::Health* h = c->health.get()) h->AddHealBoost(healBoostPercentage);
    // Independent of the heal boost, so either can apply when the other is off or its component is
    // absent.
    if (mpRecoverBoost)
        if (Combat::Mana* m = c->mana.get()) m->AddMpRecoverBoost(mpRecoverBoostPercentage);
}

}  // namespace Duskreach::Glyphs::Effects

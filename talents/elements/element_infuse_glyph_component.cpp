/*
 * Counts damage of one type down from a threshold and, at zero, raises the infusion event on the
 * player's character. Damage events reduce the stack, while Tick runs down the timer that makes
 * the handler ignore hits. ApplyTalentEffect fills the stack and clears the timer, so counting
 * starts at once.
 */
#include "talents/elements/element_infuse_glyph_component.h"

#include "combat/character_events.h"
#include "engine/core/time.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

void ElementInfuseGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(hit); });
    damageStack = damageThreshold;
    timer = 0.f;
}

void ElementInfuseGlyphComponent::Tick() {
    if (timer > 0.f) timer -= Engine::Time::deltaTime();
}

void ElementInfuseGlyphComponent::HandleEnemyDamaged(const Combat::DamageResult& hit) {
    if (timer > 0.f || hit.damageType != damageType) return;
    const long long left = static_cast<long long>(damageStack) - hit.damageAmount;
    damageStack = static_cast<int>(std::max(0LL, left));
    // With a threshold of 100, two hits of 60 leave 40 and then -20; the second infuses, and the
    // surplus 20 is not carried over.
    if (left > 0) return;
    damageStack = damageThreshold;
    if (Player::Character* c = character.get())
        if (Player::CharacterEvents* events = c->characterEvents.get()) events->InvokeElementInfusedEvent(elementToApply, infuseDuration);
    timer = infuseCooldown;
}

}  // namespace Duskreach::Glyphs::Effects

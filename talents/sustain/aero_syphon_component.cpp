/*
 * Converts part of the damage of a hit into mana when the struck enemy carries the configured
 * element. The subscription made in ApplyTalentEffect passes the hit to HandleEnemyDamaged, which
 * finds the enemy's element handler, pays the mana and starts the cooldown.
 */
#include "talents/sustain/aero_syphon_component.h"

#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/mana.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void AeroSyphonComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(hit); });
    // Applying the talent again makes it ready at once.
    onCooldown = false;
    cooldownTimer = 0.f;
}

void AeroSyphonComponent::HandleEnemyDamaged(const Combat::DamageResult& hit) {
    Player::Character* c = character.get();
    const Combat::EntityStats* target = hit.target.get();
    const Combat::EnemyEntity* enemy = target ? target->object().GetComponent<Combat::EnemyEntity>() : nullptr;
    const Combat::ElementHandler* handler = enemy ? enemy->elementHandler.get() : nullptr;
    // A target that is gone, or is no enemy with an element handler, ends up as a null handler and
    // is refused here without using up the cooldown.
    if (onCooldown || !c || !handler || handler->GetReactantType() != elementType) return;
    onCooldown = true;
    // Ties round to the even number: 2.5 gives 2 mana and 3.5 gives 4.
    if (Combat::Mana* m = c->mana.get()) m->GainMana(RoundHalfEven(PercentOf(damageConversion, static_cast<float>(hit.damageAmount))));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects

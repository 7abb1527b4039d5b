/*
 * Answers damage to the player by putting an element on the attacker. ApplyTalentEffect subscribes
 * to the shared damage event, and the handler takes each hit through a row of tests, ending with
 * the distance, before it applies the element. No state is kept between hits.
 */
#include "talents/shields/clay_reflection_component.h"

#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ClayReflectionComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnCharacterDamaged.Subscribe(this, &ClayReflectionComponent::HandleCharacterDamaged);
}

void ClayReflectionComponent::HandleCharacterDamaged(const Combat::DamageResult& hit, float, bool isShieldActive) {
    Combat::EntityStats* caster = hit.caster.get();
    if (!isShieldActive || !caster) return;
    Combat::EnemyEntity* enemy = caster->object().GetComponent<Combat::EnemyEntity>();
    Combat::ElementHandler* handler = enemy ? enemy->elementHandler.get() : nullptr;
    if (!handler || handler->IsReactantApplied()) return;
    // A distance equal to applyRange still counts: with a range of 3, an enemy at 3.0 passes and
    // one at 3.1 does not.
    if ((object().position() - enemy->object().position()).Magnitude() > applyRange) return;
    Player::Character* c = character.get();
    handler->ApplyElement(c ? c->entityStats.get() : nullptr, elementToApply);
}

}  // namespace Duskreach::Glyphs::Effects

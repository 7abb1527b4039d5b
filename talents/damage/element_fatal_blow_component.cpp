/*
 * Reacts to an entity destroyed with the chosen element on it by placing a pooled visual and
 * striking the area around it. The two are independent: without a pool or a free visual the strike
 * still lands, and the cooldown starts either way.
 */
#include "talents/damage/element_fatal_blow_component.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ElementFatalBlowComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    // The cached character supplies the stats for the strike; without one the strike gets null
    // stats.
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnDestroyWithReactant.Subscribe(this, &ElementFatalBlowComponent::HandleDestroyWithReactant);
    onCooldown = false;
    cooldownTimer = 0.f;
}

void ElementFatalBlowComponent::HandleDestroyWithReactant(const Combat::Element* element, Combat::ElementHandler* handler) {
    if (onCooldown || !handler || !element || element->elementType != elementType) return;
    onCooldown = true;
    // Taken from the handler's object, so the burst is centred on the fallen entity and not on the
    // player.
    const Engine::Vec3 at = handler->object().position();
    if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance())
        if (Engine::Component* burst = pools->GetFromPool(effectPooledObject, at)) {
            burst->object().SetActive(true);
            PlaySoundAt(activationSoundEffect, burst->object().position());
        }
    Player::Character* c = character.get();
    StrikeArea(OverlapAll(object().world(), at, effectRange, layerMask), damageParameters, c ? c->entityStats.get() : nullptr);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects

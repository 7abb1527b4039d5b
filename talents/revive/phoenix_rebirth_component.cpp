/*
 * Runs the player's phoenix revive as one timed routine, started by the character's revive event.
 * The first half disables control, blocks damage, heals and changes the layer; the second half,
 * after the wait, repels enemies and undoes those changes. The routine holds the talent and the
 * character through separate handles, since either may disappear during the wait.
 */
#include "talents/revive/phoenix_rebirth_component.h"

#include "combat/character_events.h"
#include "combat/enemy_brain.h"
#include "combat/health.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

struct PhoenixRevive {
    static Engine::Routine Run(Engine::Handle<PhoenixRebirthComponent> self) {
        PhoenixRebirthComponent* s = self.get();
        Player::Character* c = s ? s->character.get() : nullptr;
        if (!c) co_return;
        // Held apart from the talent so that the second half can still give back control and
        // damage when the talent is gone.
        Engine::Handle<Player::Character> character = c;
        PlaySound(s->activationSoundEffect);
        if (Player::PlayerController* controls = c->playerController.get()) controls->SetEnableCharacter(false);
        ShowVisual(s->reviveEffectPrefab, true);
        if (Combat::Health* h = c->health.get()) {
            h->UnDamageable();
            // Cleared first, so that the heal counts.
            h->ResetIsDead();
            // A half goes to the even neighbour: 62.5 heals 62, and 63.5 heals 64.
            h->Heal(static_cast<float>(RoundHalfEven(PercentOfMaxHp(*c, s->reviveHealthRegeneration))), Combat::HealType::None);
        }
        const int layer = c->object().layer();
        c->object().SetLayer(Engine::LayerMask::NameToLayer("Default"));
        const float wait = s->reviveEffectDuration;
        co_await Engine::WaitSeconds(wait);
        // Repelling comes before Damageable, so the enemies are pushed while the player still
        // cannot be hurt.
        if (PhoenixRebirthComponent* after = self.get()) after->Repel();
        Player::Character* back = character.get();
        if (!back) co_return;
        if (Combat::Health* h = back->health.get()) h->Damageable();
        if (Player::PlayerController* controls = back->playerController.get()) controls->SetEnableCharacter(true);
        back->object().SetLayer(layer);
    }
};

void PhoenixRebirthComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    if (Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr)
        listening_ += events->OnCharacterRevived.Subscribe(this, &PhoenixRebirthComponent::HandleRevived);
}

void PhoenixRebirthComponent::HandleRevived(int, bool isPhoenixRebirth) {
    // Other kinds of revive raise the same event and are left alone here.
    if (!isPhoenixRebirth) return;
    reviveRoutine_.Kill();
    reviveRoutine_ = Engine::Routines::Start(PhoenixRevive::Run(this));
}

void PhoenixRebirthComponent::Repel() {
    const Engine::Vec3 at = object().position();
    for (Engine::Collider* collider : OverlapAll(object().world(), at, repelRadius, repelLayerMask)) {
        Combat::EnemyBrain* brain = collider->object().GetComponent<Combat::EnemyBrain>();
        if (!brain) continue;
        // No way away from the centre itself.
        const Engine::Vec3 gap = collider->object().position() - at;
        // Only x and y are compared, so a collider that differs from the centre in z alone is
        // skipped too.
        if (gap.x == 0.f && gap.y == 0.f) continue;
        brain->GetKnockedBack(repelDuration, repelThrust, at, true);
    }
    PlaySound(repelSoundEffect);
}

}  // namespace Duskreach::Glyphs::Effects

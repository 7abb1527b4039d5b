/*
 * Raises a capsule barrier when the player applies the chosen element, and lowers it after a set
 * time or at the first enemy projectile. The routine handles the timed end and OnTriggerEnter the
 * early one; both lower the barrier, clear barrierRunning and start the cooldown.
 * ApplyTalentEffect looks up the capsule and starts with it disabled.
 */
#include "talents/shields/aerokinetic_shield_component.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

struct AerokineticBarrier {
    static Engine::Routine Run(Engine::Handle<AerokineticShieldComponent> self, float seconds) {
        if (AerokineticShieldComponent* s = self.get()) {
            s->barrierRunning = true;
            ShowVisual(s->effectPrefab, true);
            if (Engine::CapsuleCollider* b = s->barrier_.get()) b->SetEnabled(true);
        }
        co_await Engine::WaitSeconds(seconds);
        AerokineticShieldComponent* s = self.get();
        if (!s) co_return;
        s->Lower();
        s->StartEffectCooldown(s->effectCooldown, true);
        s->barrierRunning = false;
    }
};

void AerokineticShieldComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    barrier_ = object().GetComponent<Engine::CapsuleCollider>();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &AerokineticShieldComponent::HandleElementApplied);
    onCooldown = barrierRunning = false;
    cooldownTimer = 0.f;
    if (Engine::CapsuleCollider* b = barrier_.get()) b->SetEnabled(false);
    ShowVisual(effectPrefab, false);
}

void AerokineticShieldComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*,
                                                      Combat::EntityStats* applier) {
    if (onCooldown || barrierRunning || !AppliedByPlayer(element, applier, elementType)) return;
    // Set before the routine starts, so it also blocks applications that arrive before
    // barrierRunning is true. The cooldown time itself starts only once the barrier is down.
    onCooldown = true;
    barrierRoutine_.Kill();
    barrierRoutine_ = Engine::Routines::Start(AerokineticBarrier::Run(this, barrierDuration));
}

void AerokineticShieldComponent::Lower() {
    if (Engine::CapsuleCollider* b = barrier_.get()) b->SetEnabled(false);
    ShowVisual(effectPrefab, false);
}

void AerokineticShieldComponent::OnTriggerEnter(Engine::Collider& other) {
    if (!barrierRunning || !other.CompareTag("EnemyProjectile")) return;
    // Without this, a barrier of 8 seconds hit at 3 would be lowered again at 8 and start a second
    // cooldown.
    barrierRoutine_.Kill();
    Lower();
    barrierRunning = false;
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects

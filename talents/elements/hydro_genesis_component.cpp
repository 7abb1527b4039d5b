/*
 * Counts matching element applications by the player and starts a timed visual with sounds when
 * the count runs out. The handler refills the count and begins the cooldown in the same call that
 * starts the routine. Applications made during the cooldown are not counted.
 */
#include "talents/elements/hydro_genesis_component.h"

#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

// Runs to its end even when the talent goes.
Engine::Routine Genesis(Engine::ObjectHandle effect, float seconds, const Foundation::SoundEffectSO* on, const Foundation::SoundEffectSO* off) {
    // The parameters are copies kept by the coroutine, so nothing after the wait reads the
    // component.
    PlaySound(on);
    ShowVisual(effect, true);
    co_await Engine::WaitSeconds(seconds);
    PlaySound(off);
    ShowVisual(effect, false);
}

}  // namespace

void HydroGenesisComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &HydroGenesisComponent::HandleElementApplied);
    ShowVisual(hydroGenesisEffect, false);
    onCooldown = false;
    cooldownTimer = 0.f;
    applications = elementApplications;
}

void HydroGenesisComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*, Combat::EntityStats* applier) {
    if (onCooldown || !AppliedByPlayer(element, applier, elementType)) return;
    // With elementApplications at 3, the count goes 2, 1, 0 and the third application passes.
    if (--applications > 0) return;
    applications = elementApplications;
    onCooldown = true;
    Engine::Routines::Start(Genesis(hydroGenesisEffect, effectDuration, activationSoundEffect, deactivationSoundEffect));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects

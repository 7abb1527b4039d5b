/*
 * Runs the effect cooldown as a routine over the component's timer and flag, finds the character
 * and its combat hub, and shows visuals for a time. StartEffectCooldown leaves raising onCooldown
 * to its caller; the routine counts cooldownTimer down frame by frame, calls the end hook and then
 * clears the flag. CharacterHub gives null until CacheCharacter has found a character.
 */
#include "talents/talent_component.h"

#include "combat/combat_events.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

namespace {

Engine::Routine EffectCooldown(Engine::Handle<TalentComponent> self, float seconds, void (*ended)(TalentComponent&)) {
    if (TalentComponent* s = self.get()) s->cooldownTimer = seconds;
    while (true) {
        TalentComponent* s = self.get();
        if (!s) co_return;
        if (s->cooldownTimer > 0.f) {
            // With 1 second and frames of 0.25 the timer goes 0.75, 0.5, 0.25, 0 over four waits,
            // and the next check ends the cooldown. A cooldown of 0 ends without a wait.
            s->cooldownTimer -= Engine::Time::deltaTime();
            co_await Engine::NextFrame();
            continue;
        }
        ended(*s);
        s->onCooldown = false;
        co_return;
    }
}

}  // namespace

void TalentComponent::StartEffectCooldown(float seconds, bool bound) {
    // OnCooldownEnded is protected, so the free routine reaches it through a lambda written inside
    // a member, which has access. As it captures nothing, it converts to the plain function
    // pointer.
    Engine::Routine routine = EffectCooldown(Engine::Handle<TalentComponent>(this), seconds, [](TalentComponent& c) { c.OnCooldownEnded(); });
    if (bound)
        Engine::Routines::Start(*this, std::move(routine));
    else
        Engine::Routines::Start(std::move(routine));
}

Player::Character* TalentComponent::CacheCharacter() {
    character = object().GetComponentInParent<Player::Character>();
    return character.get();
}

Combat::CombatEvents* TalentComponent::CharacterHub() const {
    Player::Character* c = character.get();
    return c ? c->combatEvents.get() : nullptr;
}

void ShowVisual(const Engine::ObjectHandle& visual, bool shown) {
    if (Engine::Object* o = visual.get()) o->SetActive(shown);
}

namespace {
// Takes the handle by value: the routine outlives the call in ShowVisualFor, and a reference could
// dangle after the wait.
Engine::Routine ShowFor(Engine::ObjectHandle visual, float seconds) {
    ShowVisual(visual, true);
    co_await Engine::WaitSeconds(seconds);
    ShowVisual(visual, false);
}
}  // namespace

void ShowVisualFor(const Engine::ObjectHandle& visual, float seconds) {
    if (visual) Engine::Routines::Start(ShowFor(visual, seconds));
}

// With 2 of 8 seconds left the fill is 0.75.
float CooldownFill(float secondsLeft, float cooldown) { return cooldown > 0.f ? 1.f - secondsLeft / cooldown : 1.f; }

}  // namespace Duskreach::Glyphs::Effects

/*
 * Makes the player undamageable for a set time, then runs a cooldown timer for display. Activation
 * starts Guard, and when its wait ends Guard lifts the protection, hides the visual and starts
 * Countdown. Countdown is tied to the component and stops when it is disabled.
 */
#include "talents/revive/arch_guardian_glyph_component.h"

#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

struct ArchGuardianRun {
    static Engine::Routine Countdown(Engine::Handle<ArchGuardianGlyphComponent> self) {
        if (ArchGuardianGlyphComponent* s = self.get()) s->cooldownTimer = s->effectCooldown;
        // The handle is resolved again after each frame's wait, because the component may be gone
        // by then.
        while (ArchGuardianGlyphComponent* s = self.get()) {
            if (s->cooldownTimer <= 0.f) co_return;
            s->cooldownTimer -= Engine::Time::deltaTime();
            co_await Engine::NextFrame();
        }
    }

    static Engine::Routine Guard(Engine::Handle<ArchGuardianGlyphComponent> self, float seconds) {
        co_await Engine::WaitSeconds(seconds);
        ArchGuardianGlyphComponent* s = self.get();
        if (!s) co_return;
        if (Player::Character* c = s->character.get())
            if (Combat::Health* h = c->health.get()) h->Damageable();
        ShowVisual(s->visualEffect, false);
        Engine::Routines::Start(*s, Countdown(self), {.killOnDisable = true});
    }
};

void ArchGuardianGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void ArchGuardianGlyphComponent::CharacterEvents_OnArchGuardianActivated() {
    Player::Character* c = character.get();
    if (Combat::Health* h = c ? c->health.get() : nullptr) h->UnDamageable();
    ShowVisual(visualEffect, true);
    PlaySound(activationSoundEffect);
    // An older guard would lift the protection too early: with a duration of 5 seconds and
    // activations at 0 and 3, it would end at 5 instead of 8.
    guardianRoutine_.Kill();
    guardianRoutine_ = Engine::Routines::Start(ArchGuardianRun::Guard(this, archGuardianDuration));
}

}  // namespace Duskreach::Glyphs::Effects

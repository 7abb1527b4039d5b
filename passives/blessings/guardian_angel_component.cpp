/*
 * Protects the player when a lot of health is lost in a short time. Each window of hits fixes a
 * health threshold, which is handed to Health; when the activation event arrives, the player
 * becomes invincible for a while and then a cooldown runs. Three routines do the timing, and they
 * share onCooldown_ and dpsInitiated_ with the two event handlers.
 */
#include "passives/blessings/guardian_angel_component.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/guardian_angel_passive.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

void GuardianAngelComponent::InitializeGuardianAngel(const GuardianAngelPassive& passive) {
    character_ = Foundation::Utils::Character();
    Player::Character* character = character_.get();
    // Runs once, and only when a character is found, so a new grade neither subscribes twice nor
    // clears the activation count.
    if (!initialized_ && character) {
        initialized_ = true;
        if (Combat::CombatEvents* events = character->combatEvents.get())
            Keep(events->OnTakeDamage.Subscribe(this, &GuardianAngelComponent::OnTakeDamageEvent));
        if (Player::CharacterEvents* events = character->characterEvents.get())
            Keep(events->OnGuardianAngelActivated.Subscribe(this, &GuardianAngelComponent::OnGuardianAngelActivatedEvent));
        activationCount_ = 0;
        vfx_ = &MakeBlessingLook(object(), "GuardianAngelVfx", Engine::Shape::Ring, 1.6f, {1.f, 0.86f, 0.35f, 0.85f}, 6);
    }
    cooldown_ = passive.cooldown;
    invincibilityTime_ = passive.invincibilityTime;
    damageTimeArc_ = passive.damageTimeArc;
    // The grade gives a percentage: 30 becomes 0.3. It has to be set before the threshold is
    // worked out below.
    damageTrigger_ = passive.damageTrigger / 100.f;
    sfx_ = passive.guardianAngelSfx;
    SetGuardianAngelTrigger();
}

void GuardianAngelComponent::SetGuardianAngelTrigger() {
    Player::Character* character = character_.get();
    Combat::Health* health = character ? character->health.get() : nullptr;
    if (!health) return;
    // At 80 of 100 health with a share of 0.3 the threshold is 50. At 20 of 100 it would be -10,
    // so it is held at 1.
    const double threshold = std::max(static_cast<double>(health->GetCurrentHp()) - damageTrigger_ * static_cast<double>(health->GetMaxHP()), 1.0);
    hpTrigger_ = Engine::RoundToInt(threshold);
    health->SetGuardianAngel(hpTrigger_);
}

void GuardianAngelComponent::OnTakeDamageEvent(float, int, const Combat::DamageResult&) {
    if (onCooldown_) return;
    // The window counts from the health left after its first hit.
    if (!dpsInitiated_) {
        dpsInitiated_ = true;
        SetGuardianAngelTrigger();
    }
    // Each hit restarts the wait, so the window closes after a pause without hits. With a 2 second
    // arc, hits at 0 and 1.5 seconds close it at 3.5.
    dpsCoroutine_.Kill();
    dpsCoroutine_ = Engine::Routines::Start(*this, DPSCoroutine(this));
}

Engine::Routine GuardianAngelComponent::DPSCoroutine(Engine::Handle<GuardianAngelComponent> self) {
    co_await Engine::WaitSeconds(self->damageTimeArc_);
    // The component may be destroyed while the routine waits, so the handle is checked before it
    // is used again.
    if (!self) co_return;
    self->SetGuardianAngelTrigger();
    self->dpsInitiated_ = false;
}

void GuardianAngelComponent::OnGuardianAngelActivatedEvent() {
    if (onCooldown_) return;
    // Ends the running window, so its routine cannot reset the threshold later, and measures
    // afresh from the present health.
    dpsCoroutine_.Kill();
    dpsInitiated_ = false;
    SetGuardianAngelTrigger();
    PlayBlessingSound(sfx_);
    undamagedCoroutine_.Kill();
    undamagedCoroutine_ = Engine::Routines::Start(*this, Undamageable(this));
    ++activationCount_;
}

Engine::Routine GuardianAngelComponent::Undamageable(Engine::Handle<GuardianAngelComponent> self) {
    if (Engine::Object* look = self->vfx_.get()) look->SetActive(true);
    if (Player::Character* c = self->character_.get())
        if (Combat::Health* h = c->health.get()) h->UnDamageable();
    co_await Engine::WaitSeconds(self->invincibilityTime_);
    if (!self) co_return;
    if (Player::Character* c = self->character_.get())
        if (Combat::Health* h = c->health.get()) h->Damageable();
    // The halo shows the invincibility, no longer.
    if (Engine::Object* look = self->vfx_.get()) look->SetActive(false);
    // The cooldown starts only when the invincibility ends, so 3 seconds of it and a cooldown of
    // 60 put 63 seconds between activations.
    Engine::Routines::Start(*self, StartCooldown(self));
}

Engine::Routine GuardianAngelComponent::StartCooldown(Engine::Handle<GuardianAngelComponent> self) {
    self->onCooldown_ = true;
    self->currentCdTimer_ = self->cooldown_;
    // Counted frame by frame because the display getters read currentCdTimer_ while it runs down.
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCdTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string GuardianAngelComponent::GetDescription() {
    // The first value is the stored share, 0.3 for a grade of 30 percent.
    const std::string text = Engine::Format(Foundation::Utils::LocalizeString("Descr_GuardianAngel_01", "Table_Blessings"),
                                            damageTrigger_, damageTimeArc_, invincibilityTime_, cooldown_);
    return Engine::Format("{0}\n\n{1}: {2}", text, Foundation::Utils::LocalizeString("ActivationCount", "Table_Blessings"),
                          activationCount_);
}

}  // namespace Duskreach::Passives

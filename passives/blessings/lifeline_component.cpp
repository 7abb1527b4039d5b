/*
 * Runs a shield that cycles through ready, raised and recharging. A hit at or under the health
 * threshold raises it, the shield events keep currentShieldPoints_ up to date, and Tick moves the
 * timers once a frame, converts what remains into healing and makes the shield ready again.
 * shieldReady_ and currentShieldPoints_ together tell the states apart: while ready, shield events
 * are ignored; points above zero run the duration; otherwise the recharge runs. Initialisation
 * must come first, as it sets the player handle, the subscriptions and the grade's values.
 */
#include "passives/blessings/lifeline_component.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "combat/heal_type.h"
#include "foundation/shared/stats.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/lifeline_passive.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
Combat::CombatEvents* EventsOf(Player::Character* character) { return character ? character->combatEvents.get() : nullptr; }
Combat::Health* HealthOf(Player::Character* character) { return character ? character->health.get() : nullptr; }
}  // namespace

void LifelineComponent::InitialiseLifelinePassive(const LifelinePassive& passive) {
    character_ = Foundation::Utils::Character();
    // Done once, although a new grade runs this method again: a second pass would answer the
    // events twice and double the orbs.
    if (!listening_) {
        if (Combat::CombatEvents* events = EventsOf(character_.get())) {
            Keep(events->OnShieldDamaged.Subscribe(this, &LifelineComponent::CombatEvents_OnShieldDamaged));
            Keep(events->OnTakeDamage.Subscribe(this, &LifelineComponent::CombatEvents_OnTakeDamage));
            Keep(events->OnShieldFallen.Subscribe(this, &LifelineComponent::CombatEvents_OnShieldFallen));
        }
        listening_ = true;
        sb_.reserve(256);
        shieldActiveVfx_ = &MakeBlessingLook(object(), "ShieldActiveVfx", Engine::Shape::Circle, 1.4f, {0.35f, 0.75f, 1.f, 0.35f}, 6);
        shieldReadyVfx_ = &MakeBlessingLook(object(), "ShieldReadyVfx", Engine::Shape::Ring, 1.6f, {0.35f, 0.75f, 1.f, 0.5f}, 6);
        // The orbs are built on the ring, so the ring has to exist first. All eight are made here
        // and the grade only chooses how many show.
        for (int i = 0; i < kOrbs; ++i)
            stacksVisual_.emplace_back(&MakeBlessingLook(*shieldReadyVfx_, "Orb", Engine::Shape::Circle, 0.14f, {0.6f, 0.9f, 1.f, 0.9f}, 7));
    }
    activationSoundEffect_ = passive.activationSoundEffect;
    shieldCooldown_ = passive.cooldown;
    shieldDuration_ = passive.shieldDuration;
    // Percent fields become shares here, 50 to 0.5, and GetDescription multiplies them back.
    amountToConvertToHeal_ = passive.amountToConvertInHealth / 100.f;
    activationCondition_ = passive.activationCondition / 100.f;
    shieldPointsPercent_ = passive.shieldPointsPercent / 100.f;
    passiveGrade_ = passive.passiveGrade;
    // Takes back the old grade's reduction while shieldedDmgRed_ still holds the amount that was
    // added; one line later the wrong amount could be subtracted. Tick applies the new one if a
    // shield is up.
    SetDamageReduction(false);
    shieldedDmgRed_ = passive.shieldedDamageReduction;
    ShieldReady();
    currentShieldCDTimer_ = shieldCooldown_;
    // Two Ticks at once would advance both timers at double speed.
    tickCoroutine_.Kill();
    tickCoroutine_ = Engine::Routines::Start(*this, Tick(this));
}

// The stat event carries a difference, not a total: with 10 points it sends 10 when switched on
// and -10 when switched off. The early return keeps the repeated calls from Tick from stacking it.
void LifelineComponent::SetDamageReduction(bool active) {
    if (active == dmgReductionActive_) return;
    dmgReductionActive_ = active;
    if (Combat::CombatEvents* events = EventsOf(character_.get()))
        events->InvokePermanentStatAddedEvent(Combat::Stats::DMG_REDUCTION, active ? shieldedDmgRed_ : -shieldedDmgRed_);
}

void LifelineComponent::OnDisable() {
    // Stopped first, since a running Tick could apply the reduction again on its next frame.
    tickCoroutine_.Kill();
    SetDamageReduction(false);
}

void LifelineComponent::ShieldReady() {
    if (Engine::Object* look = shieldReadyVfx_.get()) look->SetActive(true);
    shieldReady_ = true;
    currentShieldTime_ = 0.f;
    StacksVisualUpdate(passiveGrade_, kOrbRadius);
}

// Spreads the shown orbs evenly over a circle: grade 4 puts them at 0, 90, 180 and 270 degrees.
// The division is reached only for i below grade, so a grade of 0 hides them all without dividing.
void LifelineComponent::StacksVisualUpdate(int grade, float radius) {
    constexpr float kDegToRad = 3.14159265f / 180.f;
    for (std::size_t i = 0; i < stacksVisual_.size(); ++i) {
        Engine::Object* orb = stacksVisual_[i].get();
        if (!orb) continue;
        const bool shown = static_cast<int>(i) < grade;
        if (shown) {
            const float a = 360.f / static_cast<float>(grade) * static_cast<float>(i) * kDegToRad;
            orb->SetLocalPosition({std::cos(a) * radius, std::sin(a) * radius, 0.f});
        }
        orb->SetActive(shown);
    }
}

void LifelineComponent::CombatEvents_OnTakeDamage(float percent, int, const Combat::DamageResult&) {
    // The threshold is a share of 1, so a condition of 30 percent lets in values of 0.3 or less.
    if (!shieldReady_ || percent > activationCondition_) return;
    Player::Character* character = character_.get();
    Combat::Health* health = HealthOf(character);
    if (!health) return;
    const int shield = Engine::RoundToInt(static_cast<double>(shieldPointsPercent_) * health->GetMaxHP());
    currentShieldPoints_ = shield;
    if (Combat::CombatEvents* events = EventsOf(character)) events->InvokeShieldRaisedEvent(shield);
    shieldGranted_ += shield;
    PlayBlessingSound(activationSoundEffect_);
    if (Engine::Object* look = shieldActiveVfx_.get()) look->SetActive(true);
    if (Engine::Object* look = shieldReadyVfx_.get()) look->SetActive(false);
    shieldReady_ = false;
    currentShieldTime_ = 0.f;
    // Stays at 0 while the shield stands, because Tick advances it only when no points are left;
    // the recharge thus starts once the shield is gone.
    currentShieldCDTimer_ = 0.f;
}

// Takes the remaining points from the event. At 0 the shield is spent, and Tick goes over to the
// recharge without any healing.
void LifelineComponent::CombatEvents_OnShieldDamaged(int shieldPoints, int) {
    if (shieldReady_) return;
    currentShieldPoints_ = shieldPoints;
    if (currentShieldPoints_ <= 0) {
        if (Engine::Object* look = shieldActiveVfx_.get()) look->SetActive(false);
        currentShieldTime_ = 0.f;
    }
}

void LifelineComponent::CombatEvents_OnShieldFallen() {
    if (shieldReady_) return;
    currentShieldPoints_ = 0;
    if (Engine::Object* look = shieldActiveVfx_.get()) look->SetActive(false);
    currentShieldTime_ = 0.f;
}

Engine::Routine LifelineComponent::Tick(Engine::Handle<LifelineComponent> self) {
    while (self) {
        Player::Character* character = self->character_.get();
        if (Combat::Health* health = HealthOf(character)) {
            // Any shield on the player counts, not only this one.
            self->SetDamageReduction(health->GetCurrentShield() >= 1);
            if (self->currentShieldPoints_ < 1) {
                if (self->currentShieldCDTimer_ < self->shieldCooldown_)
                    self->currentShieldCDTimer_ += Engine::Time::deltaTime();
                else if (!self->shieldReady_)
                    self->ShieldReady();
            } else if (self->currentShieldTime_ < self->shieldDuration_) {
                self->currentShieldTime_ += Engine::Time::deltaTime();
            } else if (!self->shieldReady_) {
                // 200 points left at a share of 0.5 heal 100. Worked out before the fallen event,
                // whose handler sets the points to 0.
                const int heal = Engine::RoundToInt(static_cast<double>(self->amountToConvertToHeal_) * self->currentShieldPoints_);
                // Counted as healed only what the health took: a dead or blocked player heals nothing.
                const int before = health->GetCurrentHp();
                health->Heal(static_cast<float>(heal), Combat::HealType::HealFromAbility);
                const int gained = health->GetCurrentHp() - before;
                if (Combat::CombatEvents* events = EventsOf(character)) events->InvokeShieldFallenEvent();
                // Listeners of the event may have destroyed the component.
                if (!self) co_return;
                self->healed_ += gained > 0 ? gained : 0;
                self->currentShieldPoints_ = 0;
            }
        }
        co_await Engine::NextFrame();
    }
}

float LifelineComponent::GetPassiveDisplayable() const {
    return static_cast<float>(Engine::RoundToInt(static_cast<double>(shieldCooldown_) - currentShieldCDTimer_));
}

float LifelineComponent::GetPassiveDisplayablePercent() const {
    // Also keeps a cooldown of 0 out of the division. With 5 of 20 seconds elapsed the result is
    // 0.75.
    if (shieldReady_ || shieldCooldown_ <= 0.f) return 0.f;
    return 1.f - currentShieldCDTimer_ / shieldCooldown_;
}

std::string LifelineComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_Lifeline_01", "Table_Blessings"), activationCondition_ * 100.f,
                          shieldPointsPercent_ * 100.f, shieldDuration_, amountToConvertToHeal_ * 100.f, shieldCooldown_,
                          shieldedDmgRed_);
    sb_ += '\n';
    sb_ += Engine::Format("\n{2}: {0}\n{3}: {1}", Foundation::Utils::FormatNumber10k(shieldGranted_, 1),
                          Foundation::Utils::FormatNumber10k(healed_, 1),
                          Foundation::Utils::LocalizeString("GearSetShields", "Table_GearSets"),
                          Foundation::Utils::LocalizeString("GearSetHealings", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::Passives

/*
 * Holds the mana pool and runs the two coroutines that move it over time, announcing changes
 * through Report. Regeneration and upkeep take turns: a toggled skill's mana cost pauses the first
 * and starts the second, and switching the skill off or running short resumes regeneration. Death
 * stops both, and revival starts regeneration anew.
 */
#include "combat/mana.h"

#include "engine/text/format.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "combat/character_events.h"

#include <algorithm>

namespace Duskreach::Combat {

// Sends the current total and percentage along with the change, so it must be called after the
// fields are updated.
void Mana::Report(int change, bool displayFeedback) const {
    if (Player::CharacterEvents* ce = characterEvents.get())
        ce->InvokeManaChangedEvent(currentMp_, change, GetManaPercentage(), displayFeedback);
}

bool Mana::ConsumeMana(int mpConsumed) {
    // A cost below 0 (a reduction past 100 %) is free, never a gain.
    mpConsumed = std::max(mpConsumed, 0);
    // An empty pool refuses even a free skill. With 5 mana, a cost of -3 counts as 0 and is
    // accepted, with no report since nothing changed.
    if (currentMp_ < mpConsumed || currentMp_ <= 0) return false;
    currentMp_ = std::max(currentMp_ - mpConsumed, 0);
    if (mpConsumed > 0) Report(-mpConsumed, true);
    return true;
}

// The boost applies before the cap, and the report carries the uncapped gain: at 95 of 100 with a
// boost of 1.5, gaining 10 fills the pool to 100 and reports 15.
void Mana::GainMana(int mpGained) {
    const int gain = Engine::RoundToInt(mpRecoverBoost_ * static_cast<float>(mpGained));
    currentMp_ = std::min(currentMp_ + gain, maxMp_);
    Report(gain, true);
}

// Reports the amount asked for, not the amount lost: draining 8 from 5 leaves 0 and reports -8.
void Mana::DrainMana(int mpDrained) {
    currentMp_ = std::max(currentMp_ - mpDrained, 0);
    Report(-mpDrained, false);
}

void Mana::SetMpPoints(int manaPoints) {
    maxMp_ = currentMp_ = manaPoints;
    Report(0, false);
}

void Mana::SetMaxMp(int maxMana) {
    maxMp_ = maxMana;
    Report(0, false);
}

void Mana::SetCurrentMp(int mp) {
    currentMp_ = mp;
    Report(0, false);
}

void Mana::OnCreate() {
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
}

// ---- regeneration and upkeep -----------------------------------------------------------------

namespace {
constexpr float kUpkeepStep = 0.1f;
constexpr const char* kManaCost = "Mana";
}  // namespace

void Mana::OnEnable() {
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &Mana::HandleGameEvent));
    Keep(Foundation::GameStaticEvents::OnToggleableAbilityActivated.Subscribe(this, &Mana::HandleToggleActivated));
    if (Player::CharacterEvents* ce = characterEvents.get()) Keep(ce->OnToggleableAbilityCost.Subscribe(this, &Mana::HandleToggleCost));
}

void Mana::OnDisable() {
    StopRoutines();
}

void Mana::OnStart() {
    StartRegeneration();
    // Boosts count from here on; one added before the start is overwritten.
    mpRecoverBoost_ = 1.f;
}

// Its first step comes at once. The old routine is killed first, since two running together would
// regenerate twice a second.
void Mana::StartRegeneration() {
    regenerationCoroutine_.Kill();
    regenerationCoroutine_ = Engine::Routines::Start(*this, Regenerate(this, true));
}

void Mana::RestartRegeneration() {
    regenerationCoroutine_.Kill();
    if (isDead_ || !isActiveAndEnabled()) return;
    regenerationCoroutine_ = Engine::Routines::Start(*this, Regenerate(this, false));
    // Upkeep may still be running, and the new routine must not refill what it drains.
    if (upkeepCoroutine_.alive()) regenerationCoroutine_.Pause();
}

void Mana::StopRoutines() {
    regenerationCoroutine_.Kill();
    upkeepCoroutine_.Kill();
}

// Holds a handle and checks it after each wait, because the component may be gone by then. The
// amount is rounded and takes no recovery boost: 2.6 per second adds 3.
Engine::Routine Mana::Regenerate(Engine::Handle<Mana> self, bool stepFirst) {
    if (!stepFirst) co_await Engine::WaitSeconds(1.f);
    for (;;) {
        if (!self || self->isDead_) co_return;
        Mana& m = *self;
        if (m.currentMp_ < m.maxMp_) {
            // The full regeneration is reported even when the maximum cut it.
            const int regen = Engine::RoundToInt(m.mpRegenPerSecond_);
            m.currentMp_ = std::min(m.currentMp_ + regen, m.maxMp_);
            m.Report(regen, false);
        }
        co_await Engine::WaitSeconds(1.f);
    }
}

// The balance is checked before the first wait and again at each tenth. With 25 mana and a cost of
// 10, a payment after one second leaves 15 and after two leaves 5; 5 cannot pay again, so the
// routine ends at once, without waiting out the third second.
Engine::Routine Mana::Upkeep(Engine::Handle<Mana> self, int cost, Player::SkillAction skill) {
    // A timer of tenths, as the skill's designers tuned it: ten steps of 0.1 make a second.
    float timer = 0.f;
    bool first = true;
    for (;;) {
        if (!first) {
            co_await Engine::WaitSeconds(kUpkeepStep);
            if (!self || self->isDead_) co_return;
            timer += kUpkeepStep;
            if (timer >= 1.f) {
                timer = 0.f;
                self->currentMp_ = std::max(self->currentMp_ - cost, 0);
                // A change of 0 refreshes the shown total without announcing each payment as a
                // loss.
                self->Report(0, false);
            }
        }
        first = false;
        if (self->currentMp_ < cost) {
            self->regenerationCoroutine_.Resume();
            // Started without an owner or a kept handle, so StopRoutines does not cancel it and
            // the off event still goes out.
            Engine::Routines::Start(ForceOffNextFrame(skill));
            co_return;
        }
    }
}

Engine::Routine Mana::ForceOffNextFrame(Player::SkillAction skill) {
    co_await Engine::NextFrame();
    Foundation::GameStaticEvents::InvokeAbilityToggledOffEvent(skill);
}

void Mana::HandleToggleCost(const std::string& type, float cost, Player::SkillAction skill) {
    if (type != kManaCost) return;
    regenerationCoroutine_.Pause();
    // Only one upkeep runs at a time: a new mana cost replaces the one being paid.
    upkeepCoroutine_.Kill();
    upkeepCoroutine_ = Engine::Routines::Start(*this, Upkeep(this, Engine::RoundToInt(cost), skill));
}

void Mana::HandleToggleActivated(const std::string& /*name*/, bool isOn, Player::SkillAction /*skill*/) {
    // Switching on needs nothing here, as the cost arrives through HandleToggleCost.
    if (isOn) return;
    regenerationCoroutine_.Resume();
    upkeepCoroutine_.Kill();
}

void Mana::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::characterDeath) {
        isDead_ = true;
        StopRoutines();
    } else if (name == Foundation::Settings::characterRevive) {
        // Cleared before regeneration starts, because Regenerate quits as soon as it sees the
        // flag.
        isDead_ = false;
        // Half the maximum, then scaled by the recovery boost: with a maximum of 100 and a boost
        // of 1.2, revival asks for 50 and adds 60.
        GainMana(Engine::RoundToInt(0.5f * static_cast<float>(maxMp_)));
        StartRegeneration();
    }
}

}  // namespace Duskreach::Combat

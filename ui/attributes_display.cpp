/*
 * Draws the player's vitals from two sources: events raised by the character's hubs and values
 * read from its health, mana and stamina components. Bind connects the handlers once a character
 * exists, and Tick retries until that succeeds. The handlers fill the bars and rewrite the texts
 * through small helpers that skip widgets that are not set. Tick also runs the one delayed first
 * refresh, reads stamina each frame and notices death, after which its frame work pauses until the
 * revive message. OnDisable drops both the subscriptions and the character, so the next enable
 * binds from the start.
 */
#include "ui/attributes_display.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/stamina.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::UI {

namespace {
constexpr float kFirstRefreshDelay = 0.1f;

// One decimal with the thousands grouped, as "N1" writes it.
std::string OneDecimal(float value) {
    // The sign is taken off first and put back at the end, so the position of the point counts
    // digits alone.
    std::string digits = fmt::format("{:.1f}", std::abs(value));
    const std::size_t point = digits.find('.');
    // Commas go in from right to left, so the positions still to come do not shift. For
    // "1234567.9" the point is at 7: i = 4 gives "1234,567.9", i = 1 gives "1,234,567.9", and -2
    // ends the loop. With three digits i starts at 0, so no comma leads the number.
    for (int i = static_cast<int>(point) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return (value < 0.f ? "-" : "") + digits;
}

void Show(Engine::Handle<Engine::Image>& image, bool shown) {
    if (Engine::Image* i = image.get()) i->object().SetActive(shown);
}
void Show(Engine::Handle<Engine::Text>& text, bool shown) {
    if (Engine::Text* t = text.get()) t->object().SetActive(shown);
}
void Fill(Engine::Handle<Engine::Image>& image, float amount) {
    // Callers may pass fractions outside 0 to 1; the clamp here is what keeps the bars in range.
    if (Engine::Image* i = image.get()) i->SetFillAmount(std::clamp(amount, 0.f, 1.f));
}
void Write(Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}
}  // namespace

std::string AttributesDisplay::HealthLabel(int current, int maximum) { return fmt::format("{}/{}", current, maximum); }

std::string AttributesDisplay::RegenLabel(int current, int maximum, float perSecond) {
    return current < maximum ? "+" + OneDecimal(perSecond) + "/s" : std::string();
}

std::string AttributesDisplay::ManaLabel(int current, int maximum, float perSecond) {
    // With 40 of 100 mana and 2.5 a second this gives "40 +2.5/s"; at 100 of 100 it gives "100".
    return current < maximum ? fmt::format("{} +{}/s", current, OneDecimal(perSecond)) : fmt::format("{}", current);
}

void AttributesDisplay::OnEnable() { Bind(); }

void AttributesDisplay::Bind() {
    if (bound()) return;
    Player::Character* c = Foundation::Utils::Character();
    if (!c) return;
    character_ = c;
    // A rebind can follow a character that vanished without OnDisable running, so the old set is
    // emptied before the new one is added.
    subscriptions_.Clear();
    if (Combat::CombatEvents* hub = c->combatEvents.get()) {
        subscriptions_ += hub->OnHpChanged.Subscribe(this, &AttributesDisplay::CombatEvents_OnHpChange);
        subscriptions_ += hub->OnShieldRaised.Subscribe(this, &AttributesDisplay::CombatEvents_ShieldRaised);
        subscriptions_ += hub->OnShieldDamaged.Subscribe(this, &AttributesDisplay::CombatEvents_UpdateShield);
        subscriptions_ += hub->OnShieldFallen.Subscribe(this, &AttributesDisplay::CombatEvents_OnShieldFallen);
    }
    if (Player::CharacterEvents* events = c->characterEvents.get()) {
        subscriptions_ += events->OnStatsValueUpdated.Subscribe(this, &AttributesDisplay::CharacterEvents_OnStatsValueUpdated);
        subscriptions_ += events->OnManaChanged.Subscribe(this, &AttributesDisplay::CharacterEvents_OnManaChanged);
        subscriptions_ += events->OnStatBoostAcquired.Subscribe(this, &AttributesDisplay::CharacterEvents_OnStatBoostAcquired);
    }
    // The revive message belongs to the same set, so it is heard only while the panel is bound.
    subscriptions_ += Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &AttributesDisplay::OnCharacterRevivedHandler);
    // Only the bar is filled at once; the number texts wait for the first event or the delayed
    // refresh.
    if (const Combat::Health* h = c->health.get()) Fill(hpBar, h->GetHealthPercent());
}

void AttributesDisplay::OnStart() {
    ShowShield(false);
    // Zero or more means a refresh is pending and a negative value means none, so the countdown in
    // Tick fires once and then rests. At 0.016 s a frame it passes below zero on the seventh
    // frame.
    refreshIn_ = kFirstRefreshDelay;
    Fill(staminaBar, 1.f);
    ticking_ = true;
}

void AttributesDisplay::OnDisable() {
    subscriptions_.Clear();
    character_ = {};
}

void AttributesDisplay::Tick() {
    if (!bound()) {
        Bind();
        if (!bound()) return;
    }
    // Stands before the ticking_ test, so the pending refresh still happens when the frame work
    // has been stopped.
    if (refreshIn_ >= 0.f) {
        refreshIn_ -= Engine::Time::deltaTime();
        if (refreshIn_ < 0.f) CharacterEvents_OnStatsValueUpdated();
    }
    if (!ticking_) return;
    const Player::Character* c = character_.get();
    const Combat::Health* h = c->health.get();
    if (h && h->IsDead()) {
        Fill(hpBar, 0.f);
        Write(healthStatus, HealthLabel(0, h->GetMaxHP()));
        // The empty bar and the "0/max" text are written once; clearing the flag keeps later
        // frames from repeating them.
        ticking_ = false;
        return;
    }
    if (const Combat::Stamina* s = c->stamina.get()) Fill(staminaBar, s->GetRechargeFraction());
}

void AttributesDisplay::RefreshHpValues() {
    const Player::Character* c = character_.get();
    const Combat::Health* h = c ? c->health.get() : nullptr;
    if (!h) return;
    Write(healthStatus, HealthLabel(h->GetCurrentHp(), h->GetMaxHP()));
    Write(hpRegen, RegenLabel(h->GetCurrentHp(), h->GetMaxHP(), h->GetHpRegen()));
}

void AttributesDisplay::RefreshMpValues() {
    const Player::Character* c = character_.get();
    const Combat::Mana* m = c ? c->mana.get() : nullptr;
    if (!m) return;
    Write(manaStatus, ManaLabel(m->GetCurrentMp(), m->GetMaxMp(), m->GetMpRegen()));
}

void AttributesDisplay::ShowShield(bool shown) {
    Show(shieldBar, shown);
    Show(shieldStatus, shown);
}

// The bar uses the fraction carried by the event, while the texts read the health component again.
void AttributesDisplay::CombatEvents_OnHpChange(float healthPercent, int) {
    Fill(hpBar, healthPercent);
    RefreshHpValues();
}

// The shield total is read from the player's health, which heard the raise before the HUD did.
void AttributesDisplay::CombatEvents_ShieldRaised(int) {
    const Player::Character* c = character_.get();
    const Combat::Health* h = c ? c->health.get() : nullptr;
    // A raise that leaves no points hides the bar and the number together, so no stale value stays
    // on screen.
    if (!h || h->GetCurrentShield() <= 0) {
        ShowShield(false);
        return;
    }
    ShowShield(true);
    Fill(shieldBar, std::min(h->GetShieldPercent(), 1.f));
    Write(shieldStatus, fmt::format("{}", h->GetCurrentShield()));
}

void AttributesDisplay::CombatEvents_UpdateShield(int currentShieldPoints, int) {
    if (currentShieldPoints <= 0) {
        ShowShield(false);
        return;
    }
    const Player::Character* c = character_.get();
    // The number comes from the event and the bar from the health component. Neither is switched
    // on here: a hidden shield appears again only through CombatEvents_ShieldRaised.
    if (const Combat::Health* h = c ? c->health.get() : nullptr) Fill(shieldBar, std::min(h->GetShieldPercent(), 1.f));
    Write(shieldStatus, fmt::format("{}", currentShieldPoints));
}

void AttributesDisplay::CombatEvents_OnShieldFallen() { ShowShield(false); }

void AttributesDisplay::CharacterEvents_OnStatsValueUpdated() {
    const Player::Character* c = character_.get();
    if (!c) return;
    if (const Combat::Health* h = c->health.get()) Fill(hpBar, h->GetHealthPercent());
    if (const Combat::Mana* m = c->mana.get()) Fill(mpBar, m->GetManaPercentage());
    RefreshHpValues();
    RefreshMpValues();
}

void AttributesDisplay::CharacterEvents_OnManaChanged(int, int, float mpFraction, bool) {
    Fill(mpBar, mpFraction);
    RefreshMpValues();
}

// The list of boosts is ignored; a boost may change a maximum, so the values are read again from
// the components.
void AttributesDisplay::CharacterEvents_OnStatBoostAcquired(const std::vector<Combat::StatBoost>&) {
    const Player::Character* c = character_.get();
    if (const Combat::Health* h = c ? c->health.get() : nullptr) Fill(hpBar, h->GetHealthPercent());
    RefreshHpValues();
    RefreshMpValues();
}

void AttributesDisplay::OnCharacterRevivedHandler(std::string_view message) {
    // Stamina reading resumes on the next Tick. If health still reads as dead by then, that Tick
    // writes the zero again and stops once more.
    if (message == Foundation::Settings::characterRevive) ticking_ = true;
}

}  // namespace Duskreach::UI

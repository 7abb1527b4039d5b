/*
 * Turns health and shield changes into the numbers the HUD draws for an enemy's bar. Health
 * arrives by direct call, shield changes through the hub's events while the bar's object is
 * active.
 */
#include "enemies/health_bar.h"

#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Duskreach::Enemies {

void HealthBar::SetHealthBarValue(float healthPercent, int level) {
    // The setting is read at each call, so a change to it shows on the next health update.
    levelShown_ = Foundation::IsOn(Foundation::SettingsType::ShowEnemyLv);
    // A broken share must not stretch the bar past its trough.
    healthScale_ = std::isfinite(healthPercent) ? std::clamp(healthPercent, 0.f, 1.f) : 0.f;
    levelText_ = fmt::format("Lv {}", level);
}

void HealthBar::SetEnableHealthBar(bool isEnabled) {
    object().SetActive(isEnabled && Foundation::IsOn(Foundation::SettingsType::ShowEnemyHpBar));
}

void HealthBar::CombatEvents_OnShieldRaised(int shieldPoints) {
    shield_ = shieldPoints;
    // No fraction of a zero shield: nothing is drawn.
    shieldScale_ = shieldPoints > 0 ? -1.f : 0.f;
}

void HealthBar::CombatEvents_OnShieldDamaged(int currentShieldPoints, int) {
    if (shield_ <= 0) {
        shieldScale_ = 0.f;
        return;
    }
    // With 50 raised and 20 left this gives -0.4; the casts keep the division from truncating to
    // zero.
    shieldScale_ = -std::clamp(static_cast<float>(currentShieldPoints) / static_cast<float>(shield_), 0.f, 1.f);
}

bool HealthBar::shown() const { return object().activeInHierarchy(); }

void HealthBar::OnEnable() {
    if (Combat::CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnShieldRaised.Subscribe(this, &HealthBar::CombatEvents_OnShieldRaised));
        Keep(hub->OnShieldDamaged.Subscribe(this, &HealthBar::CombatEvents_OnShieldDamaged));
    }
}

HealthBar& HealthBar::Build(Engine::Object& status, Combat::CombatEvents* hub) {
    Engine::Object& o = status.world().CreateObject(kObjectName, &status);
    auto& bar = o.AddComponent<HealthBar>();
    // The hub is set before the bar is hidden, so the first showing runs OnEnable with a hub to
    // subscribe to.
    bar.combatEvents = hub;
    o.SetActive(false);
    return bar;
}

}  // namespace Duskreach::Enemies

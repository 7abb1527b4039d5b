/*
 * Drives one boss bar from its entrance to the end of the fight. InitializeBossBar resets the
 * visuals, binds the bar to a boss and subscribes to that boss's combat events, then Tick plays
 * the entrance from elapsed_ and goes idle. From then on the event handlers alone move the bar:
 * health events go through ShowHealth, shield events through SetShield. OnDisable ends the
 * binding, and a later InitializeBossBar call starts it afresh.
 */
#include "ui/boss_health_bar.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "enemies/enemy.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <string>

namespace Duskreach::UI {

void BossHealthBar::InitializeBossBar(Enemies::Enemy& boss) {
    if (Engine::Text* t = bossNameText.get()) t->object().SetActive(false);
    if (Engine::Text* t = bossLevelText.get()) t->object().SetActive(false);
    // Only the x scale starts at zero, so the bar opens sideways at full height. The texts stay
    // hidden until it is fully open, as they would be squeezed with it.
    object().SetLocalScale({0.f, 1.f, 1.f});
    if (Engine::Image* i = hpBar.get()) i->SetFillAmount(0.f);
    if (Engine::Image* i = shieldBar.get()) i->SetFillAmount(0.f);
    enemy = &boss;
    if (Engine::Text* t = bossNameText.get()) t->SetText(boss.EnemyDetails ? boss.EnemyDetails->enemyName : std::string());
    if (Engine::Text* t = bossLevelText.get()) t->SetText("LV " + std::to_string(boss.Level));
    // Drops the subscriptions to a former boss, so a reused bar does not answer to two bosses at
    // once.
    handlers_.Clear();
    isBossInitialized_ = true;
    object().SetActive(true);
    if (Combat::CombatEvents* hub = boss.combatEvents.get()) {
        handlers_ += hub->OnTakeDamage.Subscribe(this, &BossHealthBar::OnTakeDamage);
        handlers_ += hub->OnHeal.Subscribe(this, &BossHealthBar::OnHeal);
        handlers_ += hub->OnShieldRaised.Subscribe(this, &BossHealthBar::OnShieldRaised);
        handlers_ += hub->OnShieldDamaged.Subscribe(this, &BossHealthBar::OnShieldDamaged);
        handlers_ += hub->OnShieldFallen.Subscribe(this, &BossHealthBar::OnShieldFallen);
    }
    elapsed_ = 0.f;
    entering_ = true;
}

void BossHealthBar::Tick() {
    if (!entering_) return;
    // Grows in, then fills; a hit meanwhile is overwritten and the next one shows the truth.
    if (elapsed_ < kGrowSeconds) {
        // At 0.4 seconds the bar has 0.4 of its width. The clamp to 1 matches a growth step of one
        // second.
        object().SetLocalScale({std::clamp(elapsed_, 0.f, 1.f), 1.f, 1.f});
    } else if (elapsed_ - kGrowSeconds < kFillSeconds) {
        object().SetLocalScale({1.f, 1.f, 1.f});
        if (Engine::Text* t = bossNameText.get(); t && !t->object().activeSelf()) t->object().SetActive(true);
        if (Engine::Text* t = bossLevelText.get(); t && !t->object().activeSelf()) t->object().SetActive(true);
        // The fill counts from the end of the growth: at elapsed_ 1.25 it is 0.25.
        if (Engine::Image* i = hpBar.get()) i->SetFillAmount(std::clamp(elapsed_ - kGrowSeconds, 0.f, 1.f));
    } else {
        if (Engine::Image* i = hpBar.get()) i->SetFillAmount(1.f);
        entering_ = false;
        return;
    }
    elapsed_ += Engine::Time::deltaTime();
}

void BossHealthBar::OnDisable() {
    if (!isBossInitialized_) return;
    handlers_.Clear();
    isBossInitialized_ = false;
    entering_ = false;
}

// Reads the percentage from the boss's Health instead of the event's arguments. If the boss or its
// Health is gone, the last fill stays.
void BossHealthBar::ShowHealth() {
    Enemies::Enemy* boss = enemy.get();
    Combat::Health* health = boss ? boss->health.get() : nullptr;
    if (Engine::Image* i = hpBar.get(); i && health) i->SetFillAmount(health->GetHealthPercent());
}

// The shield is drawn against the boss's maximum hit points, not its own starting size: 50 shield
// on a boss with 200 hit points fills 0.25. The casts keep the division from truncating to 0, and
// a maximum of 0 gives an empty bar instead of a division by zero.
void BossHealthBar::SetShield(int shield) {
    Enemies::Enemy* boss = enemy.get();
    Combat::Health* health = boss ? boss->health.get() : nullptr;
    const int max = health ? health->GetMaxHP() : 0;
    if (Engine::Image* i = shieldBar.get()) i->SetFillAmount(max > 0 ? static_cast<float>(shield) / static_cast<float>(max) : 0.f);
}

void BossHealthBar::OnTakeDamage(float, int, const Combat::DamageResult&) { ShowHealth(); }
void BossHealthBar::OnHeal(float, int, int, Combat::HealType) { ShowHealth(); }
void BossHealthBar::OnShieldRaised(int shield) { SetShield(shield); }
void BossHealthBar::OnShieldDamaged(int shield, int) { SetShield(shield); }
void BossHealthBar::OnShieldFallen() {
    if (Engine::Image* i = shieldBar.get()) i->SetFillAmount(0.f);
}

}  // namespace Duskreach::UI

/*
 * Hands the boss bars out in spawn order. bossIndex_ is both the number of bars given out and the
 * index of the next one. A cleared boss room hides them all and sets it back to 0, so the next
 * boss starts again at the first bar.
 */
#include "ui/boss_hp_bars_display.h"

#include "combat/enemy_details_so.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "ui/boss_health_bar.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

void BossHPBarsDisplay::StaticEvents_OnBossSpawned(Engine::Handle<Enemies::Enemy> handle) {
    Enemies::Enemy* enemy = handle.get();
    // The tier can only be read from EnemyDetails, so an enemy without it is passed over like one
    // of another tier.
    if (!enemy || !enemy->EnemyDetails || enemy->EnemyDetails->enemyTier != Enemies::EnemyTier::Tier0) return;
    if (bossIndex_ >= static_cast<int>(bossHPBars.size())) return;
    if (BossHealthBar* bar = bossHPBars[static_cast<std::size_t>(bossIndex_)].get()) bar->InitializeBossBar(*enemy);
    // Moves on even when the slot's handle was empty; that slot counts as used until the reset.
    ++bossIndex_;
}

void BossHPBarsDisplay::StaticEvents_OnBossCleared() {
    for (auto& bar : bossHPBars)
        if (BossHealthBar* b = bar.get()) b->object().SetActive(false);
    bossIndex_ = 0;
}

void BossHPBarsDisplay::OnEnable() {
    Keep(GameStaticEvents::OnBossSpawned.Subscribe(this, &BossHPBarsDisplay::StaticEvents_OnBossSpawned));
    Keep(GameStaticEvents::OnBossCleared.Subscribe(this, &BossHPBarsDisplay::StaticEvents_OnBossCleared));
}

void BossHPBarsDisplay::OnStart() {
    for (auto& bar : bossHPBars)
        if (BossHealthBar* b = bar.get()) b->object().SetActive(false);
}

}  // namespace Duskreach::UI

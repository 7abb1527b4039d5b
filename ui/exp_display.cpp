/*
 * Keeps an experience globe and a level number in step with the player's character. Bind finds the
 * character and subscribes to its events and the game-wide one, and Tick retries while no
 * character is held. The level-up handler refreshes currentLevel and the text; the gain handler
 * turns that level's missing and total experience into a fill, so it relies on currentLevel being
 * up to date.
 */
#include "ui/exp_display.h"

#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/stats.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::UI {

namespace {
// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

void ExpDisplay::OnEnable() { Bind(); }

void ExpDisplay::Bind() {
    if (character_.get()) return;
    Player::Character* c = Foundation::Utils::Character();
    if (!c) return;
    character_ = c;
    // Bind can run again after an earlier character is gone; clearing first keeps the game-wide
    // handler from being subscribed twice.
    subscriptions_.Clear();
    if (Player::CharacterEvents* events = c->characterEvents.get()) {
        subscriptions_ += events->OnExperienceGained.Subscribe(this, &ExpDisplay::CharacterEvents_OnExperienceGained);
        subscriptions_ += events->OnLevelUp.Subscribe(this, &ExpDisplay::CharacterEvents_OnLevelUp);
    }
    subscriptions_ += Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &ExpDisplay::OnGameEventHandler);
}

void ExpDisplay::OnDisable() {
    subscriptions_.Clear();
    character_ = {};
}

// Only binds late when the player came after the HUD; the globe itself is event-driven.
void ExpDisplay::Tick() {
    if (!character_.get()) Bind();
}

float ExpDisplay::LevelUpExp(int level) const {
    const Player::Character* c = character_.get();
    const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    return stats ? stats->GetStat(Combat::Stats::XP_LVLUP, level) : 0.f;
}

int ExpDisplay::GetMissingExpToLevelUp(int level) const {
    if (level > kLastLevel) return 0;
    const Player::Character* c = character_.get();
    const Combat::Experience* xp = c ? c->experience.get() : nullptr;
    // The thresholds are running totals, so the player's whole experience is subtracted. The
    // result is negative once the experience passes the threshold; the globe's fill is clamped for
    // that.
    return RoundHalfEven(LevelUpExp(level) - static_cast<float>(xp ? xp->GetExpPoint() : 0));
}

int ExpDisplay::GetExpToNextLevel(int level) const {
    if (level > 1) return RoundHalfEven(LevelUpExp(level) - LevelUpExp(level - 1));
    return RoundHalfEven(LevelUpExp(level));
}

void ExpDisplay::CharacterEvents_OnExperienceGained(int) {
    const int span = GetExpToNextLevel(currentLevel);
    const int missing = GetMissingExpToLevelUp(currentLevel);
    // With thresholds of 100 for level 1 and 250 for level 2, a level 2 player with 160 has a span
    // of 150 and 90 missing, so the fill is 0.4. A span of zero gives a full globe instead of a
    // division by zero.
    const float fill = span != 0 ? 1.f - static_cast<float>(missing) / static_cast<float>(span) : 1.f;
    if (Engine::Image* globe = expGlobe.get()) globe->SetFillAmount(std::clamp(fill, 0.f, 1.f));
}

void ExpDisplay::CharacterEvents_OnLevelUp() {
    const Player::Character* c = character_.get();
    if (const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr) currentLevel = stats->GetLevel();
    if (Engine::Text* text = levelTextTMP.get()) text->SetText(fmt::format("{}", currentLevel));
}

void ExpDisplay::OnGameEventHandler(std::string_view message) {
    if (message != Foundation::Settings::characterRunData) return;
    // The level goes first, because the fill is computed for currentLevel. The 0 is a placeholder:
    // the handler ignores its argument.
    CharacterEvents_OnLevelUp();
    CharacterEvents_OnExperienceGained(0);
}

}  // namespace Duskreach::UI

/*
 * Runs the upgrade window: it listens to the current character's offers, deals them to the cards
 * and plays the opening and closing animation. An offer event calls Open and then fills the cards,
 * while a selection event starts the closing pulse, which Tick follows with a fade-out and finally
 * Hide. Three countdowns hold the state, and a negative value means that step is idle. They run on
 * unscaled time, because opening the window may pause the run.
 */
#include "ui/skill_upgrader_ui.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "engine/canvas/canvas.h"
#include "engine/core/time.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "ui/skill_upgrade_display.h"
#include "foundation/settings/setting_queries.h"

#include <algorithm>

namespace Duskreach::UI {

void SkillUpgraderUI::FindCharacter() {
    Player::Character* found = Foundation::FindCurrentCharacter().character;
    // Runs on each tick, so it must do nothing while the character is missing or unchanged;
    // otherwise the subscriptions below would pile up.
    if (!found || found == character_.get()) return;
    character_ = found;
    if (Player::CharacterEvents* events = found->characterEvents.get()) {
        Keep(events->OnShowSkillUpgrades.Subscribe(this, &SkillUpgraderUI::CharacterEvents_OnShowSkillUpgrades));
        Keep(events->OnShowSkillModifications.Subscribe(this, &SkillUpgraderUI::CharacterEvents_OnShowSkillModifications));
        Keep(events->OnSkillUpgradeSelected.Subscribe(
            [this](Player::SkillAction, Player::SkillUpgrade, std::uint8_t index) { CloseUpgraderWindow(index); }));
        Keep(events->OnSkillModificationSelected.Subscribe(
            [this](Player::SkillAction, const Player::SkillModificationSO*, std::uint8_t index) { CloseUpgraderWindow(index); }));
    }
    for (auto& card : skillUpgradeDisplays)
        if (SkillUpgradeDisplay* d = card.get()) d->SetCharacter(found);
}

bool SkillUpgraderUI::isOpen() const {
    const Engine::Object* window = skillUpgraderWindow.get();
    return window && window->activeSelf();
}

// Also hides the close button, which is why Open shows it again afterwards.
void SkillUpgraderUI::ClearUpgradeDisplays() {
    if (Engine::Object* close = closeButton.get()) close->SetActive(false);
    for (auto& card : skillUpgradeDisplays) {
        if (SkillUpgradeDisplay* d = card.get()) {
            d->InitializeSkillUpgrade();
            d->object().SetActive(false);
        }
    }
}

void SkillUpgraderUI::PlaySound(const std::optional<Foundation::SoundEffectSO>& sound) const {
    if (!sound) return;
    if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&*sound);
}

// Reports 1 when the window or its CanvasGroup is missing.
float SkillUpgraderUI::windowAlpha() const {
    const Engine::Object* window = skillUpgraderWindow.get();
    const Engine::CanvasGroup* group = window ? window->GetComponent<Engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : 1.f;
}

void SkillUpgraderUI::SetWindowAlpha(float alpha) {
    Engine::Object* window = skillUpgraderWindow.get();
    if (Engine::CanvasGroup* group = window ? window->GetComponent<Engine::CanvasGroup>() : nullptr) group->alpha = alpha;
}

void SkillUpgraderUI::Open() {
    // A new offer while open refills the window; the run is paused once.
    if (!pausedRun_ && Foundation::IsOn(Foundation::SettingsType::UpgradePause))
        if (Foundation::RunController* run = Foundation::RunController::Current()) {
            run->PauseGame();
            // Records that this window did the pausing. Hide resumes the run only when this is
            // set, so a pause made elsewhere is left alone.
            pausedRun_ = true;
        }
    // An offer that arrives during the closing animation cancels it; otherwise the countdown would
    // go on and hide the new cards.
    closingLeft_ = -1.f;
    fadeOutLeft_ = -1.f;
    ClearUpgradeDisplays();
    if (Engine::Object* window = skillUpgraderWindow.get()) window->SetActive(true);
    SetWindowAlpha(0.f);
    fadeInLeft_ = kFadeSeconds;
    if (Engine::Object* close = closeButton.get()) close->SetActive(true);
    PlaySound(openSfx);
}

// Stops all three countdowns, so it can cut short a fade or a pulse at any moment.
void SkillUpgraderUI::Hide() {
    closingLeft_ = -1.f;
    fadeInLeft_ = -1.f;
    fadeOutLeft_ = -1.f;
    ClearUpgradeDisplays();
    if (Engine::Object* window = skillUpgraderWindow.get()) window->SetActive(false);
    if (pausedRun_) {
        pausedRun_ = false;
        if (Foundation::RunController* run = Foundation::RunController::Current()) run->UnpauseGame();
    }
}

void SkillUpgraderUI::CharacterEvents_OnShowSkillUpgrades(Player::SkillAction slot, const std::vector<Player::SkillUpgrade>& upgrades) {
    Open();
    // Surplus offers are dropped and surplus cards stay hidden: five offers on three cards show
    // the first three, and two offers leave the third card inactive.
    const std::size_t count = std::min(upgrades.size(), skillUpgradeDisplays.size());
    for (std::size_t i = 0; i < count; ++i) {
        SkillUpgradeDisplay* d = skillUpgradeDisplays[i].get();
        if (!d) continue;
        d->object().SetActive(true);
        d->InitializeSkillUpgrade();
        // This position travels with the selection event and returns as chosen_, which CheckIndex
        // compares to find the picked card.
        d->SetSkillUpgrade(slot, upgrades[i], static_cast<std::uint8_t>(i));
    }
}

void SkillUpgraderUI::CharacterEvents_OnShowSkillModifications(Player::SkillAction slot,
                                                               const std::vector<const Player::SkillModificationSO*>& mods) {
    Open();
    const std::size_t count = std::min(mods.size(), skillUpgradeDisplays.size());
    for (std::size_t i = 0; i < count; ++i) {
        SkillUpgradeDisplay* d = skillUpgradeDisplays[i].get();
        if (!d) continue;
        d->object().SetActive(true);
        d->InitializeSkillUpgrade();
        d->SetSkillModification(slot, mods[i], static_cast<std::uint8_t>(i));
    }
}

// Closes after a pick, with the animation. A second call while the pulse or fade-out is running is
// ignored, so the sound plays once and the chosen card does not change.
void SkillUpgraderUI::CloseUpgraderWindow(std::uint8_t index) {
    if (closingLeft_ >= 0.f || fadeOutLeft_ >= 0.f) return;
    PlaySound(closeSfx);
    chosen_ = index;
    closingLeft_ = kCloseSeconds;
}

// Closes without a pick: no card is highlighted, and the window goes at once instead of fading.
void SkillUpgraderUI::CloseUpgraderWindow() {
    PlaySound(closeSfx);
    Hide();
}

void SkillUpgraderUI::Tick() {
    FindCharacter();
    const float dt = Engine::Time::unscaledDeltaTime();
    if (fadeInLeft_ >= 0.f) {
        fadeInLeft_ -= dt;
        // Alpha is the share of the fade already done, so with a quarter of the time left it is
        // 0.75.
        SetWindowAlpha(std::clamp(1.f - fadeInLeft_ / kFadeSeconds, 0.f, 1.f));
        if (fadeInLeft_ < 0.f) SetWindowAlpha(1.f);
    }
    if (fadeOutLeft_ >= 0.f) {
        fadeOutLeft_ -= dt;
        SetWindowAlpha(std::clamp(fadeOutLeft_ / kFadeSeconds, 0.f, 1.f));
        if (fadeOutLeft_ <= 0.f) Hide();
        // The pulse countdown is already idle once the fade-out starts, so nothing below is
        // needed.
        return;
    }
    if (closingLeft_ < 0.f) return;
    closingLeft_ -= dt;
    // Progress of the pulse from 0 to 1, clamped because the last step can overshoot.
    const float t = std::clamp(1.f - closingLeft_ / kCloseSeconds, 0.f, 1.f);
    for (auto& card : skillUpgradeDisplays) {
        SkillUpgradeDisplay* d = card.get();
        if (!d || !d->object().activeSelf()) continue;
        if (d->CheckIndex(chosen_)) {
            // Up to 1.1 in the first half, back to 1 in the second.
            const float s = t < 0.5f ? 1.f + 0.1f * (1.f - (1.f - 2.f * t) * (1.f - 2.f * t)) : 1.1f - 0.1f * (2.f * t - 1.f) * (2.f * t - 1.f);
            // The scale follows two parabolas that meet at the peak: t = 0.25 gives 1.075, t = 0.5
            // gives 1.1, t = 0.75 gives 1.075 and t = 1 gives 1.
            d->object().SetLocalScale({s, s, 1.f});
        } else if (Engine::CanvasGroup* group = d->UpgradeCanvas()) {
            // The other cards fade twice as fast as the pulse runs: alpha is 0.5 at t = 0.25 and 0
            // from t = 0.5 on.
            group->alpha = std::max(0.f, 1.f - t * 2.f);
        }
    }
    if (closingLeft_ <= 0.f) {
        // After the pulse the window itself fades out.
        closingLeft_ = -1.f;
        // Ends a fade-in that is still running, so that the two fades do not both set the window's
        // alpha.
        fadeInLeft_ = -1.f;
        fadeOutLeft_ = kFadeSeconds;
    }
}

}  // namespace Duskreach::UI

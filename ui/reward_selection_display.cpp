/*
 * Runs the reward window from three static events: the offer fills the cards, the show event
 * starts a delayed fade in, and a pick starts the closing animation. Closing with or without a
 * pick ends in Complete, which announces the close, fades the window and gives back the character
 * and the covered UI. One routine handle holds the current sequence, and each entry point kills it
 * before starting its own. canPick_ turns true at the end of the fade in and false again on a
 * show, a pick or a close.
 */
#include "ui/reward_selection_display.h"

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/current_character.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "ui/architect_reward.h"
#include "ui/assign_skill_point_ui.h"

#include <algorithm>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

void RewardSelectionDisplay::OnEnable() {
    Keep(GameStaticEvents::OnRewardsSelected.Subscribe(this, &RewardSelectionDisplay::InitializeRewards));
    Keep(GameStaticEvents::OnShowArchitectRewards.Subscribe(this, &RewardSelectionDisplay::ShowArchitectRewards));
    Keep(GameStaticEvents::OnRewardPicked.Subscribe(this, &RewardSelectionDisplay::OnRewardPicked));
}

bool RewardSelectionDisplay::isOpen() const {
    const Engine::CanvasGroup* window = rewardSelectionWindow.get();
    return window && window->object().activeSelf();
}

void RewardSelectionDisplay::InitializeRewards(const std::vector<const Dungeon::ArchitectRewardSO*>& rewards) {
    // Every card gets its place in the offer; a card past its end shows nothing.
    for (std::size_t i = 0; i < architectRewards.size(); ++i) {
        ArchitectReward* card = architectRewards[i].get();
        if (!card) continue;
        // A null entry inside the offer hides its card just as a place past the end does. With two
        // rewards for three cards, the card at 2 gets null and is switched off, but is still
        // initialised with its index. Rewards beyond the last card are left out.
        const Dungeon::ArchitectRewardSO* reward = i < rewards.size() ? rewards[i] : nullptr;
        card->object().SetActive(reward != nullptr);
        card->InitialiseReward(reward, static_cast<std::uint8_t>(i));
    }
}

void RewardSelectionDisplay::ShowArchitectRewards() {
    canPick_ = false;
    // Held at once, so the player cannot walk off during the delay at the start of Open.
    SetCharacterEnabled(false);
    routine_.Kill();
    routine_ = Engine::Routines::Start(*this, Open());
}

Engine::Routine RewardSelectionDisplay::Open() {
    SetUIElements(false);
    co_await Engine::WaitSeconds(kOpenDelay);
    if (Engine::CanvasGroup* window = rewardSelectionWindow.get()) window->object().SetActive(true);
    // Repeated after the wait: this also holds a character that was enabled, or became the current
    // one, in the meantime.
    SetCharacterEnabled(false);
    for (const auto& handle : architectRewards)
        if (ArchitectReward* card = handle.get()) {
            // Undoes what the last closing left: CloseAround ends with the other cards at alpha 0,
            // and one killed midway leaves the taken card enlarged.
            card->object().SetLocalScale({1.f, 1.f, 1.f});
            if (Engine::CanvasGroup* g = card->RewardCanvas()) g->alpha = 1.f;
        }
    PlaySound(soundEffect);
    const float start = Engine::Time::time();
    for (;;) {
        // A duration of 0 or less gives 1 on the first pass, which avoids the division and ends
        // the fade without waiting a frame.
        const float t = fadeDuration > 0.f ? std::clamp((Engine::Time::time() - start) / fadeDuration, 0.f, 1.f) : 1.f;
        SetWindowAlpha(t);
        if (t >= 1.f) break;
        co_await Engine::NextFrame();
    }
    canPick_ = true;
}

void RewardSelectionDisplay::OnRewardPicked(const Dungeon::ArchitectRewardSO*, std::uint8_t index) {
    canPick_ = false;
    routine_.Kill();
    routine_ = Engine::Routines::Start(*this, CloseAround(index));
    // The controls come back while the cards still animate; Complete enables them again at the
    // end.
    SetCharacterEnabled(true);
    PlaySound(Foundation::GameResources::Instance().skillUpgradeSoundEffect);
}

// Two clocks run side by side: the other cards fade over half of fadeDuration in unscaled time,
// while the taken card pulses over the whole of it in scaled time. With a duration of 1 the others
// are gone after 0.5 s and the pulse ends after 1 s. The loop ends only when both are through.
Engine::Routine RewardSelectionDisplay::CloseAround(std::uint8_t index) {
    const float half = fadeDuration * 0.5f;
    const float unscaledStart = Engine::Time::unscaledTime();
    const float start = Engine::Time::time();
    ArchitectReward* taken = nullptr;
    for (const auto& handle : architectRewards)
        if (ArchitectReward* card = handle.get(); card && card->RewardIndex() == index) taken = card;
    // The card may be destroyed between frames, so it is reached through this handle; the raw
    // pointer serves only for comparing. If no card has the index, all of them fade and none
    // pulses.
    Engine::Handle<ArchitectReward> takenHandle(taken);
    for (;;) {
        const float u = half > 0.f ? std::clamp((Engine::Time::unscaledTime() - unscaledStart) / half, 0.f, 1.f) : 1.f;
        for (const auto& handle : architectRewards)
            if (ArchitectReward* card = handle.get(); card && card != taken)
                if (Engine::CanvasGroup* g = card->RewardCanvas()) g->alpha = 1.f - u;
        // The taken card swells and settles: out-quadratic up, in-quadratic down.
        const float elapsed = Engine::Time::time() - start;
        // With half at 0.5 s the scale is 1.075 at 0.25 s, peaks at 1.1 at 0.5 s and is back at
        // 1.075 at 0.75 s. Both branches meet at 1.1, so there is no jump.
        float scale = 1.f;
        if (half > 0.f && elapsed < half) {
            const float t = elapsed / half;
            scale = 1.f + 0.1f * (1.f - (1.f - t) * (1.f - t));
        } else if (half > 0.f && elapsed < 2.f * half) {
            const float t = (elapsed - half) / half;
            scale = 1.1f - 0.1f * t * t;
        }
        if (ArchitectReward* card = takenHandle.get()) card->object().SetLocalScale({scale, scale, 1.f});
        if (u >= 1.f && elapsed >= 2.f * half) break;
        co_await Engine::NextFrame();
    }
    if (ArchitectReward* card = takenHandle.get()) card->object().SetLocalScale({1.f, 1.f, 1.f});
    co_await Complete();
}

void RewardSelectionDisplay::CloseSelectionWindow() {
    canPick_ = false;
    routine_.Kill();
    routine_ = Engine::Routines::Start(*this, CloseWhole());
}

Engine::Routine RewardSelectionDisplay::CloseWhole() {
    const float start = Engine::Time::time();
    for (;;) {
        const float t = fadeDuration > 0.f ? std::clamp((Engine::Time::time() - start) / fadeDuration, 0.f, 1.f) : 1.f;
        SetWindowAlpha(1.f - t);
        if (t >= 1.f) break;
        co_await Engine::NextFrame();
    }
    co_await Complete();
}

Engine::Routine RewardSelectionDisplay::Complete() {
    PlaySound(closeSfx);
    // Raised before the fade, so listeners hear of the close while isOpen() still returns true.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::closeArchitectRewards);
    const Engine::CanvasGroup* window = rewardSelectionWindow.get();
    // Starts from the alpha the window has: 1 after a pick from the full window, 0 after
    // CloseWhole. In the second case nothing visible changes, but the controls still return only
    // after fadeDuration.
    const float from = window ? window->alpha : 0.f;
    const float start = Engine::Time::unscaledTime();
    for (;;) {
        const float t = fadeDuration > 0.f ? std::clamp((Engine::Time::unscaledTime() - start) / fadeDuration, 0.f, 1.f) : 1.f;
        SetWindowAlpha(from * (1.f - t));
        if (t >= 1.f) break;
        co_await Engine::NextFrame();
    }
    if (Engine::CanvasGroup* w = rewardSelectionWindow.get()) w->object().SetActive(false);
    SetCharacterEnabled(true);
    SetUIElements(true);
}

void RewardSelectionDisplay::SetWindowAlpha(float alpha) const {
    if (Engine::CanvasGroup* window = rewardSelectionWindow.get()) {
        window->alpha = alpha;
        // Any alpha below 1 makes the window's controls inert, so the first step of a fade out
        // already stops them.
        window->interactable = alpha >= 1.f;
    }
}

void RewardSelectionDisplay::SetCharacterEnabled(bool enabled) const {
    // Looked up anew at each call, so no pointer to an earlier character is kept; without a
    // character or controller nothing happens.
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    if (current.character)
        if (Player::PlayerController* controller = current.character->playerController.get()) controller->SetEnableCharacter(enabled);
}

void RewardSelectionDisplay::SetUIElements(bool shown) const {
    if (AssignSkillPointUI* points = uiAssignSkill.get()) {
        if (shown)
            points->ShowAssignPointButtons();
        else
            points->CoverAssignPointButtons();
    }
    for (const Engine::ObjectHandle& o : uiElements)
        if (Engine::Object* e = o.get()) e->SetActive(shown);
}

void RewardSelectionDisplay::PlaySound(const std::optional<Foundation::SoundEffectSO>& sound) const {
    if (!sound || sound->soundEffectClip.empty()) return;
    // Hands over the address of the stored effect, not of a copy. An unset effect or an empty clip
    // name has already returned above.
    if (Foundation::SoundEffectManager* sfx = Foundation::SoundEffectManager::Instance()) sfx->PlaySoundEffect(&*sound);
}

}  // namespace Duskreach::UI

/*
 * Shows a randomly picked localized tip and fades its canvas group in and out. SetTip and ClearTip
 * both end in FadeTo, which keeps one tween in fade_, so a new fade replaces the one before it.
 * The list has to be filled, through Apply or directly, before SetTip can show anything.
 */
#include "ui/game_tips.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/tweens.h"

namespace Duskreach::UI {

void GameTips::Apply(const GameTipsData& data) {
    tips.clear();
    for (const std::string& key : data.tipKeys) tips.emplace_back(data.table, key);
    fadeDuration = data.fadeDuration;
}

void GameTips::OnDestroy() { fade_.Kill(); }

void GameTips::SetTip() {
    if (tips.empty()) {
        Engine::Log::Warning("No tips available to display.");
        return;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(tips.size()));
    if (Engine::Text* line = text.get()) line->SetText(tips[static_cast<std::size_t>(index)].GetText());
    // A finished fade-out leaves the group inactive, so it is switched on again before fading in.
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->object().SetActive(true);
    FadeIn();
}

void GameTips::ClearTip() { FadeOut(); }

void GameTips::FadeIn() { FadeTo(0.f, 1.f, false); }

void GameTips::FadeOut() { FadeTo(1.f, 0.f, true); }

void GameTips::FadeTo(float from, float to, bool hideAfter) {
    Engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // Stops the earlier fade first, so two tweens do not write the same alpha.
    fade_.Kill();
    Engine::Handle<Engine::CanvasGroup> target(group);
    fade_ = Engine::Tweens::FromTo<float>(from, to, fadeDuration, [target](float a) {
        if (target) target->alpha = a;
    }, {.ease = Engine::Ease::OutQuad, .owner = &object()});
    if (hideAfter)
        fade_.OnComplete([target] {
            if (!target) return;
            target->alpha = 0.f;
            target->object().SetActive(false);
        });
}

}  // namespace Duskreach::UI

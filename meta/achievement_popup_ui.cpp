/*
 * Plays the unlock pop-up as a timeline driven by one elapsed-time counter. An unlock sets the
 * colour and text, hides the icons, activates the object and rewinds the counter; each tick then
 * adds the frame time and recomputes fill, fade and spin from it. Because the looks are derived
 * from the time, a new unlock can restart the sequence at any moment. The builder at the end
 * creates the widgets and wires them in.
 */
#include "meta/meta_sound.h"
#include "meta/achievement_popup_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/ease.h"

#include <algorithm>

namespace Duskreach::Meta {

namespace {
constexpr int kStageIcons = 6;  // at least the largest stage count of the designer data
}

void AchievementPopupUI::UnlockAchievement(int stage, int numStages, const std::string& achievementTitle) {
    // The empty check must come first, since the clamp's upper bound would otherwise be -1. With
    // six colours, stage 7 uses the last one and stage -1 the first.
    if (Engine::Image* b = background.get(); b && !popupBackgrounds.empty())
        b->SetColor(popupBackgrounds[static_cast<std::size_t>(std::clamp(stage, 0, static_cast<int>(popupBackgrounds.size()) - 1))]);
    if (Engine::Text* t = title.get()) t->SetText(achievementTitle);
    // Icons from an earlier unlock would otherwise show during the first second, before the new
    // stages are applied.
    for (const auto& icon : stages)
        if (Engine::Image* i = icon.get()) i->object().SetActive(false);
    object().SetActive(true);
    AchievementUnlockTween(stage, numStages);
}

void AchievementPopupUI::AchievementUnlockTween(int stage, int numStages) {
    stage_ = stage;
    numStages_ = numStages;
    elapsed_ = 0.f;
    running_ = true;
    iconsSet_ = false;
    // A step of zero applies the starting look at once, with fill and title alpha at 0, so no
    // frame shows the end state of the previous run.
    Advance(0.f);
}

// Stage is a zero-based index while numStages is a count: stage 1 of 3 shows icons 0 to 2, with 0
// and 1 unlocked, 2 locked and the rest hidden.
void AchievementPopupUI::UpdateAchievementStages(int stage, int numStages) {
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Engine::Image* icon = stages[i].get();
        if (!icon) continue;
        const int index = static_cast<int>(i);
        icon->object().SetActive(index < numStages);
        icon->SetColor(index <= stage ? unlockedIcon : lockedIcon);
    }
}

void AchievementPopupUI::PlaySfx() {
    PlayMetaSound(object(), unlockSFX);
}

void AchievementPopupUI::Tick() {
    if (running_) Advance(Engine::Time::deltaTime());
}

void AchievementPopupUI::Advance(float seconds) {
    elapsed_ += seconds;
    const float t = elapsed_;
    if (Engine::Image* b = background.get()) b->SetFillAmount(Engine::Evaluate(Engine::Ease::OutQuad, std::clamp(t, 0.f, 1.f)));
    if (Engine::Text* text = title.get())
        text->SetAlpha(Engine::Evaluate(Engine::Ease::OutQuad, std::clamp((t - 0.5f) / 0.5f, 0.f, 1.f)));
    // The flag makes this happen once per run, so the sound isn't repeated on every later tick.
    if (t >= 1.f && !iconsSet_) {
        iconsSet_ = true;
        UpdateAchievementStages(stage_, numStages_);
        PlaySfx();
    }
    if (iconsSet_ && stage_ >= 0 && stage_ < static_cast<int>(stages.size()))
        if (Engine::Image* icon = stages[static_cast<std::size_t>(stage_)].get()) {
            // Runs from 1 s to 1.5 s. Scale falls from 4 to 1 (k = 0.5 gives 2.5) while the icon
            // makes three full turns, ending upright at 1080 degrees.
            const float k = Engine::Evaluate(Engine::Ease::InQuad, std::clamp((t - 1.f) / 0.5f, 0.f, 1.f));
            const float scale = kInitialScale + (1.f - kInitialScale) * k;
            icon->object().SetLocalScale({scale, scale, scale});
            icon->object().SetLocalRotationZ(1080.f * k);
        }
    if (t >= kTotalSeconds) {
        running_ = false;
        object().SetActive(false);
    }
}

AchievementPopupUI& BuildAchievementPopup(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "AchievementPopupCanvas", 90);
    canvas.object().SetParent(&parent, false);
    Engine::Image& back = Engine::CreatePanel(canvas.object(), "AchievementPopup",
                                              Engine::RectTransform::At({0.5f, 1.f}, {0.f, -90.f}, {620.f, 130.f}),
                                              {0.18f, 0.16f, 0.28f, 0.95f});
    back.SetType(Engine::ImageType::Filled);
    back.SetFillMethod(Engine::FillMethod::Horizontal);
    auto& popup = back.object().AddComponent<AchievementPopupUI>();
    popup.background = &back;
    popup.popupBackgrounds = {{0.25f, 0.2f, 0.12f, 0.95f}, {0.2f, 0.24f, 0.3f, 0.95f}, {0.3f, 0.24f, 0.1f, 0.95f},
                              {0.12f, 0.28f, 0.3f, 0.95f}, {0.26f, 0.14f, 0.3f, 0.95f}, {0.3f, 0.12f, 0.12f, 0.95f}};
    popup.title = &Engine::CreateLabel(back.object(), "Title", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -40.f}, {580.f, 56.f}),
                                       {.fontSize = 30.f});
    for (int i = 0; i < kStageIcons; ++i) {
        // Centres the row: six icons 46 apart sit at x = -115, -69, -23, 23, 69 and 115.
        const float x = (static_cast<float>(i) - (kStageIcons - 1) * 0.5f) * 46.f;
        Engine::Image& icon = Engine::CreatePanel(back.object(), "Stage" + std::to_string(i),
                                                  Engine::RectTransform::At({0.5f, 0.f}, {x, 32.f}, {30.f, 30.f}), popup.lockedIcon);
        icon.object().SetActive(false);
        popup.stages.push_back(&icon);
    }
    back.object().SetActive(false);
    return popup;
}

}  // namespace Duskreach::Meta

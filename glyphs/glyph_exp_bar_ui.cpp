/*
 * Animates the transfer of a run's glyph points into the glyph manager, so the display and the
 * real total move together. An experience event starts a drain routine and, if a sound is set, a
 * looping tick beside it. Each frame the routine hands over a slice of the points, then redraws
 * level, bar and remainder from the result. The skip event only raises a flag, which the routine
 * reads on its next pass before paying out the rest.
 */
#include "glyphs/glyph_exp_bar_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "glyphs/glyph_paths_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Duskreach::Glyphs {

using Foundation::GameStaticEvents;

void GlyphExpBarUI::OnEnable() {
    end_ = false;
    listening_.Clear();
    listening_ += GameStaticEvents::OnProcessGlyphExperience.Subscribe(this, &GlyphExpBarUI::ProcessGlyphExperience);
    // The event hub carries many names, so all but the skip are ignored. The sound stops here at
    // once, while the drain ends when it next resumes.
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name != Foundation::Settings::endExpProcess) return;
        end_ = true;
        tickSfxLoop_.Kill();
    });
    ShowProgress();
}

void GlyphExpBarUI::OnDisable() {
    listening_.Clear();
    tickSfxLoop_.Kill();
}

void GlyphExpBarUI::ProcessGlyphExperience(float points) {
    draining_.Kill();
    tickSfxLoop_.Kill();
    // A non-finite or negative amount drains nothing rather than poisoning the class's total.
    const float amount = std::isfinite(points) ? std::max(0.f, points) : 0.f;
    // If the skip flag is already up, the drain passes over its loop and adds the full amount in
    // one go.
    draining_ = Engine::Routines::Start(*this, Drain(Engine::Handle<GlyphExpBarUI>(this), amount));
    if (glyphExpSfx)
        if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance())
            tickSfxLoop_ = Engine::Routines::Start(*this, sounds->PlaySoundEffectOnLoop(glyphExpSfx));
}

void GlyphExpBarUI::ShowProgress() {
    const GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    if (!manager) return;
    // The fill takes a fraction from 0 to 1, so the manager's value is clamped to that range.
    if (Engine::Image* bar = expBar.get()) bar->SetFillAmount(std::clamp(manager->GetGlyphExperiencePercentage(), 0.f, 1.f));
    if (Engine::Text* level = glyphLevel.get()) level->SetText(std::to_string(manager->GetGlyphLevel()));
}

void GlyphExpBarUI::ShowRemaining(float remaining) {
    if (Engine::Text* text = expValue.get()) text->SetText(Engine::FormatNumber(remaining, "N0"));
}

// Static and given a handle by value: the routine is suspended between frames, and the component
// may be gone when it resumes.
Engine::Routine GlyphExpBarUI::Drain(Engine::Handle<GlyphExpBarUI> self, float points) {
    float remaining = points;
    float elapsed = 0.f;
    GlyphExpBarUI* ui = self.get();
    if (!ui) co_return;
    const float duration = points >= static_cast<float>(ui->xpPointsThreshold) ? kLongDrain : kShortDrain;
    while ((ui = self.get()) && !ui->end_) {
        elapsed += Engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Worked out from the starting amount, not by repeated subtraction: 200 points over 10 s
        // leave 150 after 2.5 s. At t = 1 this is exactly 0, so nothing remains for the payout
        // after the loop.
        const float next = points * (1.f - t);
        // Only the difference since the last frame is added, so the slices sum to the starting
        // amount.
        if (GlyphPathsManager* manager = GlyphPathsManager::TryInstance()) manager->AddGlyphExp(remaining - next);
        remaining = next;
        ui->ShowProgress();
        ui->ShowRemaining(remaining);
        co_await Engine::NextFrame();
        // Tested after the wait, so the finished state stays up for a frame before the routine
        // ends.
        if (elapsed >= duration) break;
    }
    // Skipped: what was left goes in at once, so the class gets every point.
    if (remaining > 0.f)
        if (GlyphPathsManager* manager = GlyphPathsManager::TryInstance()) manager->AddGlyphExp(remaining);
    // Fetched again because the payout above runs even when the component is gone, while the
    // display needs it alive.
    if ((ui = self.get())) {
        ui->ShowRemaining(0.f);
        ui->ShowProgress();
    }
}

GlyphExpBarUI& BuildGlyphExpBar(Engine::Object& panel, Engine::Vec2 at) {
    using Engine::RectTransform;
    const auto label = [](Engine::Object& parent, std::string name, Engine::Vec2 where, Engine::Vec2 size, float fontSize,
                          Engine::TextAnchor alignment, Engine::Color colour = Engine::Color::White()) -> Engine::Text& {
        return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, where, size),
                                   Engine::TextDef{.fontSize = fontSize, .color = colour, .alignment = alignment, .wrap = false});
    };
    Engine::Object& row = panel.world().CreateObject("GlyphExpBar", &panel);
    row.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, at, {1080.f, 48.f}));
    // The widget handles are still empty here. The display methods test each one, so a refresh
    // before the row is complete does no harm. The tick sound is not set here either; until a
    // caller assigns one, the drain is silent.
    auto& bar = row.AddComponent<GlyphExpBarUI>();
    label(row, "GlyphExpName", {-330.f, 0.f}, {400.f, 44.f}, 30.f, Engine::TextAnchor::MiddleLeft, {0.8f, 0.8f, 0.9f, 1.f})
        .SetText(Foundation::Utils::LocalizeString("GlyphLevel", "UI_Strings"));
    bar.glyphLevel = &label(row, "GlyphLevel", {-90.f, 0.f}, {80.f, 44.f}, 32.f, Engine::TextAnchor::MiddleCenter, {0.75f, 0.6f, 1.f, 1.f});
    // Centred at 130 and 320 wide, the bar spans -30 to 290, between the level label ending at -50
    // and the points label starting at 310. Back and fill share this rectangle, so both must move
    // together.
    Engine::CreatePanel(row, "ExpBack", RectTransform::At({0.5f, 0.5f}, {130.f, 0.f}, {320.f, 18.f}), {0.08f, 0.07f, 0.12f, 1.f});
    Engine::Image& fill = Engine::CreatePanel(row, "ExpBar", RectTransform::At({0.5f, 0.5f}, {130.f, 0.f}, {320.f, 18.f}), {0.62f, 0.42f, 1.f, 1.f});
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillMethod(Engine::FillMethod::Horizontal);
    bar.expBar = &fill;
    bar.expValue = &label(row, "GlyphExpPoints", {410.f, 0.f}, {200.f, 44.f}, 32.f, Engine::TextAnchor::MiddleRight);
    return bar;
}

}  // namespace Duskreach::Glyphs

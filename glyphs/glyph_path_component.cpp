#include "glyphs/glyph_path_component.h"

#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/hud_category.h"
#include "glyphs/glyph_paths_manager.h"

namespace Duskreach::Glyphs {

namespace {

Engine::Routine ApplyRoutine(Engine::ObjectHandle anchor) {
    co_await Engine::NextFrame();
    Engine::Object* target = anchor.get();
    if (!target) co_return;
    GlyphPathsManager::Instance().ApplyGlyphNodeEffects(*target);
}

}  // namespace

void GlyphPathComponent::OnEnable() {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnHideHUD.Subscribe([this](UI::HudCategory category) {
        if (category == UI::HudCategory::Glyph) ApplyNextFrame();
    });
}

void GlyphPathComponent::OnStart() { ApplyNextFrame(); }

void GlyphPathComponent::ApplyNextFrame() {
    if (!glyphEffectsAnchor) glyphEffectsAnchor = &object();
    Engine::Routines::Start(*this, ApplyRoutine(glyphEffectsAnchor));
}

}  // namespace Duskreach::Glyphs

#include "glyphs/glyph_path_component.h"

#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/hud_category.h"
#include "glyphs/effects/glyph_listening_component.h"
#include "glyphs/glyph_paths_manager.h"

#include <vector>

namespace Duskreach::Glyphs {

namespace {

Engine::Routine ApplyRoutine(Engine::ObjectHandle anchor) {
    co_await Engine::NextFrame();
    Engine::Object* target = anchor.get();
    if (!target) co_return;
    // A second application (the tree screen closed again) replaces the listening effects of the
    // first instead of doubling them.
    const std::vector<Engine::Object*> children = target->children();
    for (Engine::Object* child : children)
        if (child->GetComponent<Effects::GlyphListeningComponent>()) child->world().Destroy(*child);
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
    if (!glyphEffectsAnchor) glyphEffectsAnchor = &object().world().CreateObject("GlyphEffects", &object());
    Engine::Routines::Start(*this, ApplyRoutine(glyphEffectsAnchor));
}

}  // namespace Duskreach::Glyphs

#include "glyphs/glyph_master_screen.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "glyphs/glyph_paths_manager.h"

#include <fmt/format.h>

namespace Duskreach::Glyphs {

using Foundation::Utils;

void GlyphMasterUI::Show() {
    if (Engine::Text* t = summary.get())
        if (const GlyphPathsManager* m = GlyphPathsManager::TryInstance())
            t->SetText(fmt::format("{0}: {1}\n{2}: {3}", Utils::LocalizeString("GlyphLevel", "UI_Strings"), m->GetGlyphLevel(),
                                   Utils::LocalizeString("Available", "UI_Strings"), m->AvailableGlyphPoints()));
    UI::ShowHideUI::Show();
}

void GlyphMasterUI::OpenTree() {
    Hide();
    Foundation::GameStaticEvents::InvokeShowHUD(UI::HudCategory::Glyph);
}

GlyphMasterUI& BuildGlyphMasterScreen(Engine::Object& root) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(root.world(), "GlyphMasterCanvas", 20);
    canvas.object().SetParent(&root, false);
    Engine::Object& window = Engine::CreatePanel(canvas.object(), "GlyphMaster", Engine::RectTransform::At({0.5f, 0.5f}, {}, {760.f, 520.f}),
                                                 Engine::Color{0.1f, 0.08f, 0.2f, 0.96f})
                                 .object();
    window.AddComponent<Engine::CanvasGroup>();
    auto& screen = canvas.object().AddComponent<GlyphMasterUI>();
    screen.hudCategory = UI::HudCategory::GlyphMaster;
    screen.toggleWindow = &window;
    Engine::CreateLabel(window, "Title", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {700.f, 80.f}),
                        {.text = Utils::LocalizeString("GlyphPoints", "Table_Glyphs"), .fontSize = 44.f});
    screen.summary = &Engine::CreateLabel(window, "Summary", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, 30.f}, {700.f, 140.f}), {.fontSize = 32.f});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.3f, 0.24f, 0.55f, 1.f};
    style.fontSize = 34.f;
    screen.treeButton = &Engine::CreateButton(window, "OpenTree", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 90.f}, {420.f, 90.f}),
                                              Utils::LocalizeString("GlyphTree", "UI_Strings"), style);
    Engine::Handle<GlyphMasterUI> self = &screen;
    screen.treeButton->onClick.AddListener([self] {
        if (GlyphMasterUI* s = self.get()) s->OpenTree();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = screen.treeButton.get();
    keys.onCancel = [self] {
        if (GlyphMasterUI* s = self.get()) s->Hide();
    };
    return screen;
}

}  // namespace Duskreach::Glyphs

/*
 * Builds the glyph master's window in code and fills it from the glyph manager each time it is
 * shown. The builder creates the canvas, panel and widgets, stores them in the screen component
 * and wires the button and cancel key to it. From there the button leads on to the tree, while
 * cancel only closes the window.
 */
#include "glyphs/glyph_master_screen.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "glyphs/glyph_paths_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Duskreach::Glyphs {

using Foundation::Utils;

// Values are refreshed before the base class shows the window, so it does not open on old numbers.
// They are not updated again while it stays open.
void GlyphMasterUI::Show() {
    // Without a manager the window still opens, with the text and bar as they were last set.
    if (const GlyphPathsManager* m = GlyphPathsManager::TryInstance()) {
        if (Engine::Text* t = summary.get())
            t->SetText(fmt::format("{0}: {1}\n{2}: {3}", Utils::LocalizeString("GlyphLevel", "UI_Strings"), m->GetGlyphLevel(),
                                   Utils::LocalizeString("Available", "UI_Strings"), m->AvailableGlyphPoints()));
        if (Engine::Image* bar = glyphExpBar.get()) bar->SetFillAmount(std::clamp(m->GetGlyphExperiencePercentage(), 0.f, 1.f));
    }
    UI::ShowHideUI::Show();
}

void GlyphMasterUI::OpenTree() {
    // This window closes before the tree is requested, so the two are not asked to be open
    // together.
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
    // The component sits on the canvas object and toggles the child panel, so the object carrying
    // the screen is not the one it toggles.
    auto& screen = canvas.object().AddComponent<GlyphMasterUI>();
    screen.hudCategory = UI::HudCategory::GlyphMaster;
    screen.toggleWindow = &window;
    // Title and button text are localised once, when the screen is built; the summary is localised
    // again on each Show.
    Engine::CreateLabel(window, "Title", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {700.f, 80.f}),
                        {.text = Utils::LocalizeString("GlyphPoints", "Table_Glyphs"), .fontSize = 44.f});
    screen.summary = &Engine::CreateLabel(window, "Summary", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, 40.f}, {700.f, 140.f}), {.fontSize = 32.f});
    Engine::CreatePanel(window, "ExpBack", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, -50.f}, {420.f, 16.f}), Engine::Color{0.03f, 0.03f, 0.06f, 1.f})
        .SetRaycastTarget(false);
    // Same rectangle as the back panel, which shows through wherever the fill falls short; change
    // both together.
    Engine::Image& bar = Engine::CreatePanel(window, "ExpBar", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, -50.f}, {420.f, 16.f}),
                                             Engine::Color{0.62f, 0.42f, 1.f, 1.f});
    bar.SetRaycastTarget(false);
    // Show sets only a fill amount, so the image has to be of the filled type, running
    // horizontally, to act as a progress bar.
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    screen.glyphExpBar = &bar;
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.3f, 0.24f, 0.55f, 1.f};
    style.fontSize = 34.f;
    screen.treeButton = &Engine::CreateButton(window, "OpenTree", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 90.f}, {420.f, 90.f}),
                                              Utils::LocalizeString("GlyphTree", "UI_Strings"), style);
    // Both callbacks copy this handle instead of a raw pointer, so one that fires after the screen
    // is destroyed does nothing.
    Engine::Handle<GlyphMasterUI> self = &screen;
    screen.treeButton->onClick.AddListener([self] {
        if (GlyphMasterUI* s = self.get()) s->OpenTree();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // Keyboard or pad focus starts on the only button.
    keys.firstFocus = screen.treeButton.get();
    keys.onCancel = [self] {
        if (GlyphMasterUI* s = self.get()) s->Hide();
    };
    return screen;
}

}  // namespace Duskreach::Glyphs

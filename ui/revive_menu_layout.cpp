#include "ui/revive_menu_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "ui/revive_menu_ui.h"

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::RectTransform;

// Above the HUD, the touch controls, the fade layer and the skill upgrade canvas with its "+"
// buttons (no upgrade is offered to a fallen player); below the settings window.
constexpr int kSortingOrder = 25;

std::string Text(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }

}  // namespace

ReviveMenuUI& BuildReviveMenu(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Object& holder = world.CreateObject("ReviveMenu", &parent);
    holder.AddComponent<Engine::CanvasScaler>();
    holder.AddComponent<Engine::Canvas>(Engine::CanvasDef{.sortingOrder = kSortingOrder});
    auto& menu = holder.AddComponent<ReviveMenuUI>();

    // The backdrop is the window's root: it dims the fallen room and takes every tap.
    Engine::Image& backdrop = Engine::CreatePanel(holder, "ReviveWindow", RectTransform::Stretch(), Color{0.f, 0.f, 0.f, 0.45f});
    Engine::Object& window = backdrop.object();
    menu.canvasGroup = &window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});

    // Low on the screen, so that the fallen body at the centre stays in sight.
    Engine::Image& panel = Engine::CreatePanel(window, "Panel", RectTransform::At({0.5f, 0.5f}, {0.f, -250.f}, {760.f, 420.f}),
                                               Color{0.12f, 0.09f, 0.16f, 1.f});
    Engine::CreatePanel(panel.object(), "Band", RectTransform::At({0.5f, 1.f}, {0.f, -6.f}, {760.f, 12.f}),
                        Color{0.75f, 0.2f, 0.25f, 1.f});
    Engine::CreateLabel(panel.object(), "Title", RectTransform::At({0.5f, 1.f}, {0.f, -80.f}, {700.f, 70.f}),
                        Engine::TextDef{.text = Text("YouHaveFallen"), .fontSize = 52.f, .color = {1.f, 0.85f, 0.8f, 1.f},
                                        .wrap = false});
    menu.revivesLeftText = &Engine::CreateLabel(panel.object(), "RevivesLeft",
                                                RectTransform::At({0.5f, 1.f}, {0.f, -170.f}, {700.f, 60.f}),
                                                Engine::TextDef{.fontSize = 34.f, .wrap = false});

    Engine::Button& revive = Engine::CreateButton(panel.object(), "ReviveButton",
                                                  RectTransform::At({0.5f, 0.f}, {-170.f, 90.f}, {300.f, 96.f}), Text("Revive"),
                                                  Engine::WidgetStyle{.background = {0.2f, 0.5f, 0.32f, 1.f}, .fontSize = 36.f});
    Engine::Button& giveUp = Engine::CreateButton(panel.object(), "GiveUpButton",
                                                  RectTransform::At({0.5f, 0.f}, {170.f, 90.f}, {300.f, 96.f}), Text("GiveUp"),
                                                  Engine::WidgetStyle{.background = {0.36f, 0.18f, 0.22f, 1.f}, .fontSize = 36.f});
    Engine::Handle<ReviveMenuUI> handle(&menu);
    revive.onClick.AddListener([handle] {
        if (ReviveMenuUI* m = handle.get()) m->StartReviveProcess();
    });
    giveUp.onClick.AddListener([handle] {
        if (ReviveMenuUI* m = handle.get()) m->Quit();
    });
    menu.reviveButton = &revive;
    menu.quitButton = &giveUp;

    // The keyboard and the gamepad start on Revive; Escape has nothing to go back to here.
    window.AddComponent<Engine::FocusScope>().firstFocus = &revive;
    window.SetActive(false);
    return menu;
}

}  // namespace Duskreach::UI

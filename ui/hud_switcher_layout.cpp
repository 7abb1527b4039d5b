/*
 * Builds a scene's request windows and the switcher that runs them. BuildHudSwitcher puts a canvas
 * under the parent, adds a HUDisplayManager on a second child object, then makes one dimmed window
 * per entry of def.windows and hands each to the manager. Close buttons and the cancel key share
 * one closure that leads back to the manager, while the operations behind the confirm and no-fees
 * buttons are left for the scene to bind.
 */
#include "ui/hud_switcher_layout.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "ui/hud_display_manager.h"
#include "ui/request_message_ui.h"

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::RectTransform;

const Color kDim{0.f, 0.f, 0.f, 0.55f};
const Color kBox{0.16f, 0.14f, 0.26f, 1.f};
const Color kButton{0.28f, 0.24f, 0.44f, 1.f};

std::string Text(const std::string& key) { return Engine::Localization::GetString("UI_Strings", key); }

// x is measured from the middle of the box's bottom edge, so buttons 300 wide placed 310 apart
// keep a gap of 10.
Engine::Button& WindowButton(Engine::Object& box, const char* name, float x, const std::string& label) {
    Engine::WidgetStyle style;
    style.background = kButton;
    style.fontSize = 32.f;
    return Engine::CreateButton(box, name, RectTransform::At({0.5f, 0.f}, {x, 80.f}, {300.f, 84.f}), label, style);
}

}  // namespace

HUDisplayManager& BuildHudSwitcher(Engine::Object& parent, const HudSwitcherDef& def) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RequestMessages", def.sortingOrder);
    canvas.object().SetParent(&parent, false);
    Engine::Object& layer = canvas.object();
    // Raycasts pass through while the layer is transparent; otherwise this canvas, sorted over the
    // scene's screens, would swallow their clicks.
    auto& messages = layer.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});

    Engine::Object& holder = world.CreateObject("HUDisplayManager", &parent);
    HUDisplayManager& hud = holder.AddComponent<HUDisplayManager>(def.screens);
    hud.messagesCanvasGroup = &messages;
    hud.commandsCanvasGroup = def.commands;
    // The closure below outlives this function and is copied into each window, so it holds a
    // handle and checks it; a plain reference would dangle once the manager is gone.
    Engine::Handle<HUDisplayManager> manager = &hud;
    auto close = [manager] {
        Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Cancel);
        if (HUDisplayManager* m = manager.get()) m->CloseMessages();
    };

    for (const RequestWindowDef& kind : def.windows) {
        Engine::Image& cover = Engine::CreatePanel(layer, "Request" + std::to_string(static_cast<int>(kind.type)),
                                                   RectTransform::Stretch(), kDim);
        Engine::Object& window = cover.object();
        // Three buttons need 310 + 310 + 300 = 920 across, more than the 900 box, hence 1000 when
        // there is a no-fees key. Two need 340 + 300 = 640 and fit the narrower one.
        Engine::Image& box = Engine::CreatePanel(window, "Box", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {kind.noFeesKey.empty() ? 900.f : 1000.f, 380.f}), kBox);
        RequestMessageUI& request = window.AddComponent<RequestMessageUI>();
        request.requestType = kind.type;
        request.messageText = &Engine::CreateLabel(box.object(), "Message", RectTransform::At({0.5f, 1.f}, {0.f, -115.f}, {840.f, 190.f}),
                                                   {.fontSize = 34.f});
        Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
        keys.onCancel = close;
        if (kind.confirm && !kind.noFeesKey.empty()) {
            request.confirmButton = &WindowButton(box.object(), "Confirm", -310.f, Text(kind.confirmKey));
            request.noFeesButton = &WindowButton(box.object(), "NoFees", 0.f, Text(kind.noFeesKey));
            WindowButton(box.object(), "Close", 310.f, Text(kind.closeKey)).onClick.AddListener(close);
            keys.firstFocus = request.confirmButton.get();
        } else if (kind.confirm) {
            request.confirmButton = &WindowButton(box.object(), "Confirm", -170.f, Text(kind.confirmKey));
            // Heard before the scene's own operation, which may raise a sound of its own.
            request.confirmButton->onClick.AddListener(
                [] { Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Confirm); });
            WindowButton(box.object(), "Close", 170.f, Text(kind.closeKey)).onClick.AddListener(close);
            keys.firstFocus = request.confirmButton.get();
        } else {
            // With no choice to make, the single button takes the shared Close text;
            // kind.closeKey, which defaults to No, is not read here.
            Engine::Button& ok = WindowButton(box.object(), "Close", 0.f, Text("Close"));
            ok.onClick.AddListener(close);
            keys.firstFocus = &ok;
        }
        // Deactivated last, once its children and listeners are in place.
        window.SetActive(false);
        hud.requestMessages.push_back(&request);
    }
    return hud;
}

}  // namespace Duskreach::UI

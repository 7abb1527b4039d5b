/*
 * Builds a screen of starting-floor buttons and decides which of them can be pressed.
 * BuildFloorTeleporter creates the canvas, window and buttons and stores the buttons in floors;
 * each Show then reads the best floor again and opens buttons from the front of that list. A press
 * only passes the button's floor to the request callback.
 */
#include "ui/floor_teleporter.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"

#include <algorithm>

namespace Duskreach::UI {

int FloorTeleporter::OpenButtons(int top, int buttonCount) {
    // Each full ten opens one more button: a top of 27 gives tier 2 and so three buttons, indices
    // 0 to 2. Negative values end at tier 0, values from 80 up at tier 8, and a shorter list caps
    // the count.
    const int tier = std::clamp(top / 10, 0, kMaxTier);
    return std::min(tier + 1, buttonCount);
}

void FloorTeleporter::EnableFloorButtons() {
    // The debug number wins over the callback; with neither, the top counts as 0 and only the
    // first button opens.
    const int top = debugFloor ? debugFloorNumber : (topFloor ? topFloor() : 0);
    const int open = OpenButtons(top, static_cast<int>(floors.size()));
    for (int i = 0; i < static_cast<int>(floors.size()); ++i)
        if (Engine::Button* b = floors[static_cast<std::size_t>(i)].get()) b->SetInteractable(i < open);
}

void FloorTeleporter::Show() {
    // Refreshed before the base class shows the screen, so it does not appear with the button
    // states of an earlier visit.
    EnableFloorButtons();
    ShowHideUI::Show();
}

FloorTeleporter& BuildFloorTeleporter(Engine::Object& root, const std::vector<int>& startFloors, std::function<void(int floor)> request) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(root.world(), "FloorTeleporterCanvas", 20);
    canvas.object().SetParent(&root, false);
    Engine::Object& window =
        Engine::CreatePanel(canvas.object(), "FloorTeleporter", Engine::RectTransform::Stretch(), Engine::Color{0.05f, 0.07f, 0.12f, 0.94f}).object();
    window.AddComponent<Engine::CanvasGroup>();
    Engine::CreateLabel(window, "Title", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -90.f}, {1000.f, 90.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "FloorTeleport"), .fontSize = 56.f});
    auto& screen = canvas.object().AddComponent<FloorTeleporter>();
    screen.hudCategory = HudCategory::FloorTeleport;
    screen.toggleWindow = &window;
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.2f, 0.3f, 0.45f, 1.f};
    style.fontSize = 36.f;
    for (std::size_t i = 0; i < startFloors.size(); ++i) {
        const int floor = startFloors[i];
        // Three to a row, left to right and then down, by integer division: i = 4 is the middle of
        // the second row, at (0, 40).
        const Engine::Vec2 at{-420.f + 420.f * static_cast<float>(i % 3), 170.f - 130.f * static_cast<float>(i / 3)};
        Engine::Button& b = Engine::CreateButton(window, "Floor" + std::to_string(floor + 1), Engine::RectTransform::At({0.5f, 0.5f}, at, {380.f, 100.f}),
                                                 Engine::Localization::GetString("UI_Strings", "Floor") + " " + std::to_string(floor + 1), style);
        // Both are captured by value, because the listener outlives this loop and the function's
        // parameters.
        b.onClick.AddListener([request, floor] {
            if (request) request(floor);
        });
        screen.floors.push_back(&b);
    }
    // The cancel callback holds a handle, so a cancel after the screen is destroyed does nothing.
    Engine::Handle<FloorTeleporter> self = &screen;
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // The front button is open at every tier, so the first focus lands on one that can be pressed
    // after Show.
    if (!screen.floors.empty()) keys.firstFocus = screen.floors.front().get();
    keys.onCancel = [self] {
        if (FloorTeleporter* s = self.get()) s->Hide();
    };
    return screen;
}

}  // namespace Duskreach::UI

#include "ui/bag_window_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"

#include <fmt/format.h>

namespace Duskreach::UI {

using Engine::RectTransform;

std::vector<std::string> BagWindowUI::BagLines() {
    std::vector<std::string> lines;
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return lines;
    for (const auto& stack : inventories->BagInventory().Content()) {
        if (!stack) continue;
        const auto* unit = dynamic_cast<const Items::InventoryUnit*>(stack.get());
        const std::string name = unit ? unit->DisplayName() : stack->itemName;
        lines.push_back(fmt::format("{}  x{}", name, stack->Quantity));
    }
    return lines;
}

void BagWindowUI::OnEnable() {
    Refresh();
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Foundation::Settings::inventoryContentChanged) Refresh();
    }));
}

void BagWindowUI::Refresh() {
    Engine::Text* text = contentText.get();
    if (!text) return;
    const std::vector<std::string> lines = BagLines();
    if (lines.empty()) {
        text->SetText(Engine::Localization::GetString("UI_Strings", "BagEmpty"));
        return;
    }
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    text->SetText(all);
}

void BagWindowUI::Close() { object().SetActive(false); }

BagWindowUI& BuildBagWindow(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "BagCanvas", 45);
    canvas.object().SetParent(&parent, false);
    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "BagInventory",
                                               RectTransform::At({0.5f, 0.5f}, {0.f, 90.f}, {900.f, 600.f}),
                                               Engine::Color{0.12f, 0.11f, 0.2f, 0.96f});
    Engine::Object& window = panel.object();
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {800.f, 70.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "Bag"), .fontSize = 44.f});
    BagWindowUI& bag = window.AddComponent<BagWindowUI>();
    bag.contentText = &Engine::CreateLabel(window, "Content", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {800.f, 360.f}),
                                           {.fontSize = 30.f, .alignment = Engine::TextAnchor::UpperLeft});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.28f, 0.24f, 0.44f, 1.f};
    style.fontSize = 32.f;
    Engine::Button& close = Engine::CreateButton(window, "Close", RectTransform::At({0.5f, 0.f}, {0.f, 60.f}, {300.f, 80.f}),
                                                 Engine::Localization::GetString("UI_Strings", "Close"), style);
    Engine::Handle<BagWindowUI> self = &bag;
    close.onClick.AddListener([self] {
        if (BagWindowUI* b = self.get()) b->Close();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = &close;
    keys.onCancel = [self] {
        if (BagWindowUI* b = self.get()) b->Close();
    };
    window.SetActive(false);
    return bag;
}

}  // namespace Duskreach::UI

/*
 * Builds the bag window in code and keeps its text list in step with the bag. BuildBagWindow
 * creates the panel, two slot grids, the paging buttons, the command groups and the close
 * controls, wires them together and leaves the window inactive. After that a slot press goes to
 * its grid's Select, and a command press goes to BagCommandsUI. BagWindowUI rewrites the text when
 * it is enabled and at each inventoryContentChanged game event. Close hides the window and
 * announces it to the inventory event listeners.
 */
#include "ui/bag_window_ui.h"

#include "ui/inventory_slot_ui.h"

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
#include "items/inventory_events.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "gear/gearing_manager.h"
#include "ui/bag_commands_ui.h"
#include "ui/inventory_grid_ui.h"

#include <functional>

#include <fmt/format.h>

namespace Duskreach::UI {

using Engine::RectTransform;

// Gives one line per occupied slot, such as "Potion  x3". Without an inventories manager the list
// is empty, which Refresh shows the same way as an empty bag.
std::vector<std::string> BagWindowUI::BagLines() {
    std::vector<std::string> lines;
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return lines;
    for (const auto& stack : inventories->BagInventory().Content()) {
        // Content also holds entries for empty slots, which are null.
        if (!stack) continue;
        const auto* unit = dynamic_cast<const Items::InventoryUnit*>(stack.get());
        const std::string name = unit ? unit->DisplayName() : stack->itemName;
        lines.push_back(fmt::format("{}  x{}", name, stack->Quantity));
    }
    return lines;
}

void BagWindowUI::OnEnable() {
    // Fills the text at once, so the window does not wait for the next change to show what the bag
    // holds.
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

void BagWindowUI::Close() {
    // A second call on a closed window ends here, so OnClosed is raised once for each closing,
    // whether it came from the button or from cancel.
    if (!object().activeSelf()) return;
    // Hidden before the event goes out, so listeners find the window already inactive.
    object().SetActive(false);
    Items::InventoryEvents::OnClosed.Invoke(std::string(Foundation::Settings::bagInventory));
}

// The gearing manager must exist by now if the window is to have slots for worn pieces: they are
// read once here and not added later. The returned reference belongs to the window's object.
BagWindowUI& BuildBagWindow(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "BagCanvas", 45);
    canvas.object().SetParent(&parent, false);
    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "BagInventory",
                                               RectTransform::At({0.5f, 0.5f}, {0.f, 40.f}, {1700.f, 860.f}),
                                               Engine::Color{0.12f, 0.11f, 0.2f, 0.96f});
    Engine::Object& window = panel.object();
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -50.f}, {800.f, 70.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "Bag"), .fontSize = 44.f});
    BagWindowUI& bag = window.AddComponent<BagWindowUI>();
    bag.contentText = &Engine::CreateLabel(window, "Content", RectTransform::At({0.5f, 0.5f}, {620.f, 60.f}, {400.f, 560.f}),
                                           {.fontSize = 26.f, .alignment = Engine::TextAnchor::UpperLeft});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.28f, 0.24f, 0.44f, 1.f};
    style.fontSize = 30.f;
    // Copied from the common style and then darkened, so slots and command buttons keep separate
    // looks.
    Engine::WidgetStyle slotStyle = style;
    slotStyle.background = Engine::Color{0.2f, 0.19f, 0.3f, 1.f};
    slotStyle.fontSize = 22.f;
    // Positions are offsets from the centre of the parent, with y going up, so the three columns
    // sit around x = -620, 0 and 620.
    const auto button = [](Engine::Object& under, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                                  const Engine::WidgetStyle& look, std::function<void()> press) -> Engine::Button& {
        Engine::Button& b = Engine::CreateButton(under, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size), std::move(label), look);
        b.onClick.AddListener(std::move(press));
        return b;
    };

    // The worn pieces and the bag's slots; picking one selects it for the commands.
    auto& equipment = world.CreateObject("Equipment", &window).AddComponent<InventoryGridUI>();
    equipment.listEmptySlots = true;
    if (const Gear::GearingManager* gear = Gear::GearingManager::TryInstance())
        for (const Gear::GearInventoryClass& c : gear->gearInventoryClasses) {
            // Names and captions are added in pairs, so one index serves both lists and the button
            // made for it below.
            equipment.inventoryNames.push_back(c.inventoryName);
            equipment.captions.push_back(Engine::Localization::GetString("UI_Strings", "Slot_" + c.inventoryName));
        }
    // The press handlers hold a handle instead of a reference, so a press after the grid is gone
    // does nothing.
    Engine::Handle<InventoryGridUI> worn = &equipment;
    // Runs after the names are complete, as their number decides how many buttons are made. Rows
    // are 66 apart and 56 high, leaving a gap of 10: row 0 is at y = 290, row 3 at 92.
    for (std::size_t i = 0; i < equipment.inventoryNames.size(); ++i)
        equipment.buttons.push_back(&button(window, "Equipped" + std::to_string(i), {-620.f, 290.f - 66.f * static_cast<float>(i)},
                                            {380.f, 56.f}, "", slotStyle, [worn, i] {
                                                if (InventoryGridUI* g = worn.get()) g->Select(i);
                                            }));
    auto& slots = world.CreateObject("Slots", &window).AddComponent<InventoryGridUI>();
    slots.inventoryNames = {std::string(Foundation::Settings::bagInventory)};
    Engine::Handle<InventoryGridUI> held = &slots;
    // Makes 18 buttons, one page of the bag. The last row is at y = -40, which leaves room for the
    // paging row at -110.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) {
            // Counts along the row first and must match the order of push_back, since Select takes
            // the button's index. Row 2, column 1 gives 7, at x = 0 and y = 158.
            const std::size_t i = static_cast<std::size_t>(r * 3 + c);
            slots.buttons.push_back(&button(window, "Slot" + std::to_string(i),
                                            {-240.f + 240.f * static_cast<float>(c), 290.f - 66.f * static_cast<float>(r)},
                                            {228.f, 56.f}, "", slotStyle, [held, i] {
                                                if (InventoryGridUI* g = held.get()) g->Select(i);
                                            }));
        }
    // Has to follow both loops, because it visits the buttons already in the grids. The paging and
    // command buttons are in neither list and keep their plain look.
    for (auto* g : {&equipment, &slots})
        for (const Engine::Handle<Engine::Button>& b : g->buttons)
            if (b) AddSlotLook(*b);
    button(window, "PreviousPage", {-240.f, -110.f}, {110.f, 54.f}, "<", style, [held] {
        if (InventoryGridUI* g = held.get()) g->PreviousPage();
    });
    button(window, "NextPage", {240.f, -110.f}, {110.f, 54.f}, ">", style, [held] {
        if (InventoryGridUI* g = held.get()) g->NextPage();
    });
    slots.pageText = &Engine::CreateLabel(window, "Page", RectTransform::At({0.5f, 0.5f}, {0.f, -110.f}, {300.f, 54.f}),
                                          {.fontSize = 24.f});

    // The commands, each group shown only where it applies.
    auto& commands = window.AddComponent<BagCommandsUI>();
    bag.commands = &commands;
    Engine::Handle<BagCommandsUI> act = &commands;
    // Turns a BagCommandsUI method into a press handler that looks the component up through its
    // handle at each press.
    const auto run = [act](void (BagCommandsUI::*op)()) {
        return [act, op] {
            if (BagCommandsUI* c = act.get()) (c->*op)();
        };
    };
    Engine::Object& gearGroup = world.CreateObject("GearCommands", &window);
    // Stretched over the whole window, so the centre of the group is the centre of the window and
    // its buttons use the same coordinates as the rest.
    gearGroup.AddComponent<RectTransform>(RectTransform::Stretch());
    // Starts transparent; BagCommandsUI::ShowGroups raises the alpha once a fitting stack is
    // selected.
    commands.gearCanvasCommands = &gearGroup.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::Object& bagGroup = world.CreateObject("BagCommands", &window);
    bagGroup.AddComponent<RectTransform>(RectTransform::Stretch());
    commands.inventoryCommands = &bagGroup.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    const auto ui = [](const char* key) { return Engine::Localization::GetString("UI_Strings", key); };
    // The four command buttons form one row across both groups: 260 wide and 280 apart, from x =
    // -450 to 390. Hiding one group leaves the other in its place.
    button(gearGroup, "Equip", {-450.f, -220.f}, {260.f, 70.f}, ui("Equip"), style, run(&BagCommandsUI::Equip));
    button(gearGroup, "Unequip", {-170.f, -220.f}, {260.f, 70.f}, ui("Unequip"), style, run(&BagCommandsUI::Unequip));
    button(bagGroup, "ToWarehouse", {110.f, -220.f}, {260.f, 70.f}, ui("ToWarehouse"), style, run(&BagCommandsUI::MoveToWarehouse));
    // Bound to the request and not to DestroyItem, so the button alone never destroys a stack.
    button(bagGroup, "Destroy", {390.f, -220.f}, {260.f, 70.f}, ui("Destroy"), style, run(&BagCommandsUI::RaiseDeleteRequest));

    Engine::Handle<BagWindowUI> self = &bag;
    Engine::Button& close = button(window, "Close", {0.f, -340.f}, {300.f, 76.f}, ui("Close"), style, [self] {
        if (BagWindowUI* b = self.get()) b->Close();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = &close;
    // Cancel takes the same path as the button, so OnClosed is raised either way.
    keys.onCancel = [self] {
        if (BagWindowUI* b = self.get()) b->Close();
    };
    // Comes last, when the parts are wired. Opening the window is then a matter of activating this
    // object, and OnEnable fills the text.
    window.SetActive(false);
    return bag;
}

}  // namespace Duskreach::UI

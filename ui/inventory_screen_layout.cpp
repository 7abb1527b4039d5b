/*
 * Assembles the inventory window out of widgets and wires it to one InventoryCommandsUI and two
 * InventoryGridUI, one for the equipment and one for the tabbed slots. Slot buttons call Select()
 * on their grid and the arrows turn its page, while tabs, commands, Sort, Recover and Close call
 * the controller. Both grids take their inventory names first, then their buttons, and then each
 * button gets its slot look. The listeners hold handles and look them up at each press, so a press
 * after the target is gone does nothing.
 */
#include "ui/inventory_screen_layout.h"

#include "ui/inventory_slot_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/settings.h"
#include "gear/gear_results_layout.h"
#include "gear/gear_tooltip.h"
#include "gear/gearing_manager.h"
#include "ui/inventory_commands_ui.h"
#include "ui/inventory_grid_ui.h"
#include "ui/item_tooltip.h"

#include <functional>
#include <string>

namespace Duskreach::UI {

namespace {

using Engine::RectTransform;
using Engine::Vec2;
using Foundation::Settings;

// These make 28 slot buttons, which is also the page length of the grid. The loop that places them
// steps by 240 and 68, leaving gaps of 10 around a 230 by 58 slot; a change of kSlotSize needs new
// steps there.
constexpr int kColumns = 4;
constexpr int kRows = 7;
constexpr Vec2 kSlotSize{230.f, 58.f};

std::string Ui(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }

Engine::WidgetStyle Style(Engine::Color background, float fontSize) {
    Engine::WidgetStyle style;
    style.background = background;
    style.fontSize = fontSize;
    return style;
}

// The position counts from the centre of the parent, so the same numbers land in the same place
// only under parents that fill the same area.
Engine::Button& AddButton(Engine::Object& parent, std::string name, Vec2 at, Vec2 size, std::string label,
                          const Engine::WidgetStyle& style, std::function<void()> press) {
    Engine::Button& button = Engine::CreateButton(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                                                  std::move(label), style);
    button.onClick.AddListener(std::move(press));
    return button;
}

}  // namespace

InventoryCommandsUI& BuildInventoryScreen(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "InventoryCanvas", 40);
    canvas.object().SetParent(&parent, false);
    // The controller's object hangs under the canvas beside the window, not inside it, so that
    // switching the window off leaves the controller active.
    InventoryCommandsUI& screen = world.CreateObject("InventoryScreen", &canvas.object()).AddComponent<InventoryCommandsUI>();
    Engine::Handle<InventoryCommandsUI> self = &screen;
    // Makes a press handler out of a member function of the controller; the commands, Sort,
    // Recover, Close and the cancel key all use it.
    auto call = [self](void (InventoryCommandsUI::*op)()) {
        return [self, op] {
            if (InventoryCommandsUI* s = self.get()) (s->*op)();
        };
    };

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "InventoryWindow", RectTransform::Stretch(),
                                               Engine::Color{0.08f, 0.08f, 0.13f, 1.f});
    Engine::Object& window = panel.object();
    // The window starts transparent as well as inactive: activating it is not enough to show it,
    // its alpha has to rise too.
    window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    screen.window = &window;
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -56.f}, {900.f, 80.f}),
                        {.text = Ui("Inventory"), .fontSize = 52.f});

    const Engine::WidgetStyle slotStyle = Style({0.2f, 0.19f, 0.3f, 1.f}, 24.f);
    const Engine::WidgetStyle tabStyle = Style({0.3f, 0.25f, 0.45f, 1.f}, 28.f);
    const Engine::WidgetStyle commandStyle = Style({0.26f, 0.33f, 0.24f, 1.f}, 26.f);

    // The equipment column, one button per gear class.
    Engine::CreateLabel(window, "EquippedTitle", RectTransform::At({0.5f, 0.5f}, {-730.f, 400.f}, {380.f, 50.f}),
                        {.text = Ui("Equipped"), .fontSize = 32.f});
    auto& equipment = world.CreateObject("Equipment", &window).AddComponent<InventoryGridUI>();
    equipment.listEmptySlots = true;
    // The column is fixed here: the gearing manager must already hold its classes, and without a
    // manager there are no equipment buttons. Names and captions are pushed in pairs because the
    // grid matches them by position.
    if (const Gear::GearingManager* gear = Gear::GearingManager::TryInstance())
        for (const Gear::GearInventoryClass& c : gear->gearInventoryClasses) {
            equipment.inventoryNames.push_back(c.inventoryName);
            equipment.captions.push_back(Engine::Localization::GetString("UI_Strings", "Slot_" + c.inventoryName));
        }
    Engine::Handle<InventoryGridUI> equipmentGrid = &equipment;
    for (std::size_t i = 0; i < equipment.inventoryNames.size(); ++i) {
        // Rows go down by 74 from 330, so the fourth (i = 3) sits at 108; buttons 62 high leave a
        // gap of 12.
        const float y = 330.f - 74.f * static_cast<float>(i);
        equipment.buttons.push_back(&AddButton(window, "Equipped" + std::to_string(i), {-730.f, y}, {400.f, 62.f}, "", slotStyle,
                                               [equipmentGrid, i] {
                                                   if (InventoryGridUI* g = equipmentGrid.get()) g->Select(i);
                                               }));
    }
    screen.equipmentDisplay = &equipment;

    // The tabs over the slot grid.
    auto& grid = world.CreateObject("Slots", &window).AddComponent<InventoryGridUI>();
    // The grid starts on the bag, the same inventory as the first tab, which takes the first
    // focus.
    grid.inventoryNames = {std::string(Settings::bagInventory)};
    Engine::Handle<InventoryGridUI> slots = &grid;
    const std::pair<const char*, std::string_view> tabs[] = {
        {"Bag", Settings::bagInventory}, {"GearStorage", Settings::gearInventory}, {"Warehouse", Settings::mainInventory}};
    Engine::Button* firstTab = nullptr;
    for (int t = 0; t < 3; ++t) {
        // The handler captures this string, so each tab keeps its own copy of the inventory name.
        const std::string inventory(tabs[t].second);
        Engine::Button& tab = AddButton(window, std::string("Tab") + tabs[t].first, {-250.f + 240.f * static_cast<float>(t), 400.f}, {228.f, 60.f},
                  Ui(tabs[t].first), tabStyle, [self, inventory] {
                      if (InventoryCommandsUI* s = self.get()) s->ShowInventory(inventory);
                  });
        if (!firstTab) firstTab = &tab;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Numbered row by row: r = 2, c = 1 is slot 9 at {-130, 184}. The buttons must be
            // pushed in this same order, since Select(i) reads the grid's i-th shown slot.
            const std::size_t i = static_cast<std::size_t>(r * kColumns + c);
            const Vec2 at{-370.f + 240.f * static_cast<float>(c), 320.f - 68.f * static_cast<float>(r)};
            grid.buttons.push_back(&AddButton(window, "Slot" + std::to_string(i), at, kSlotSize, "", slotStyle, [slots, i] {
                if (InventoryGridUI* g = slots.get()) g->Select(i);
            }));
        }
    // Runs once both button lists are complete. The grid's Refresh() looks for this component on
    // each button and gives it the slot to read; a button without it would show only its label.
    for (auto* g : {&equipment, &grid})
        for (const Engine::Handle<Engine::Button>& b : g->buttons)
            if (b) AddSlotLook(*b);
    AddButton(window, "PreviousPage", {-250.f, -170.f}, {110.f, 56.f}, "<", tabStyle, [slots] {
        if (InventoryGridUI* g = slots.get()) g->PreviousPage();
    });
    AddButton(window, "NextPage", {110.f, -170.f}, {110.f, 56.f}, ">", tabStyle, [slots] {
        if (InventoryGridUI* g = slots.get()) g->NextPage();
    });
    // Centred between the arrows: it spans -190 to 50, 5 clear of the arrow edges at -195 and 55.
    grid.pageText = &Engine::CreateLabel(window, "Page", RectTransform::At({0.5f, 0.5f}, {-70.f, -170.f}, {240.f, 56.f}),
                                         {.fontSize = 26.f});
    screen.inventoryDisplay = &grid;

    screen.selectionText = &Engine::CreateLabel(window, "Selection", RectTransform::At({0.5f, 0.5f}, {-70.f, -260.f}, {960.f, 90.f}),
                                                {.fontSize = 24.f});
    screen.tooltip = &Gear::BuildGearTooltip(window, {700.f, 20.f});
    // Other items show their details in the same place.
    BuildItemTooltip(window, {700.f, 120.f});

    // The commands on the selection, shown only while something is selected.
    Engine::Object& commands = world.CreateObject("Commands", &window);
    // Filling the window gives the row the same centre as the window, so the command positions use
    // the same coordinates as the other buttons.
    commands.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.commandsCanvasGroup = &commands.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // The first string is both the localization key of the label and the end of the button's
    // object name.
    const std::pair<const char*, void (InventoryCommandsUI::*)()> ops[] = {
        {"Equip", &InventoryCommandsUI::EquipSelected},         {"Unequip", &InventoryCommandsUI::UnEquipSelected},
        {"ToBag", &InventoryCommandsUI::MoveSelectedToBag},     {"GearToBag", &InventoryCommandsUI::MoveGearToBag},
        {"ToWarehouse", &InventoryCommandsUI::MoveSelectedToMain}, {"Reorder", &InventoryCommandsUI::OrderSelected},
        {"Delete", &InventoryCommandsUI::RaiseDeleteRequest},
    };
    // The bound has to match the entries of ops. With a step of 222 the row runs from -780 to 552,
    // and buttons 210 wide leave gaps of 12.
    for (int i = 0; i < 7; ++i)
        AddButton(commands, std::string("Command") + ops[i].first, {-780.f + 222.f * static_cast<float>(i), -380.f}, {210.f, 64.f},
                  Ui(ops[i].first), commandStyle, call(ops[i].second));

    // Sort, Recover and Close are children of the window, not of the command row, so the row's
    // transparency does not touch them.
    screen.sortButton = &AddButton(window, "Sort", {-300.f, -470.f}, {220.f, 64.f}, Ui("Sort"), tabStyle,
                                   call(&InventoryCommandsUI::SortShown)).object();
    screen.recoverFromFallbackButton = &AddButton(window, "Recover", {-60.f, -470.f}, {220.f, 64.f}, Ui("Recover"), tabStyle,
                                                  call(&InventoryCommandsUI::RecoverItemsFromFallback)).object();
    AddButton(window, "Close", {180.f, -470.f}, {220.f, 64.f}, Ui("Close"), tabStyle, call(&InventoryCommandsUI::Hide));

    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = firstTab;
    // Cancel takes the same path as the Close button, so both ways out go through the controller's
    // Hide().
    keys.onCancel = call(&InventoryCommandsUI::Hide);
    window.SetActive(false);
    return screen;
}

}  // namespace Duskreach::UI

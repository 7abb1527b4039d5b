/*
 * Assembles the blacksmith's window on top of the shared gear ledger screen and wires its widgets
 * to the ledger component. BuildBlacksmithScreen lets the shared builder make the base, adds entry
 * buttons and a set filter, then hangs two further work areas under the window.
 * BuildMaterialSelection makes the first of these, using GearSlot for both the grid of owned
 * pieces and the list of required ones. What the components must reach later is handed over
 * through their public handle fields. Both added areas are left transparent and inactive, so
 * nothing of them shows until the screen opens them.
 */
#include "crafting/blacksmith_screen_layout.h"

#include "crafting/blacksmith_ledger_ui.h"
#include "crafting/craft_material_selection_ui.h"
#include "crafting/crafter_screen_layout.h"
#include "crafting/gear_material_ui.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/screen_builders.h"
#include "items/refiner_layout.h"

#include <string>

namespace Duskreach::Crafting {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;
using Foundation::ScreenBuild::AddButton;
using Foundation::ScreenBuild::Call;
using Foundation::ScreenBuild::Label;
using Foundation::ScreenBuild::Square;
using Foundation::ScreenBuild::Style;
using Foundation::ScreenBuild::Ui;

// These two counts fix how many rows the window can fill:
// CraftMaterialSelectionUI::DisplayRequirements walks the rows it was given, not the recipe's
// list.
constexpr int kMaterialRows = 3;
constexpr int kRequirementSlots = 3;
// Three columns by four rows make twelve slots, which is also the most owned pieces the window
// lists at once, because DisplayGearMatsOnGrid stops when the grid is full.
constexpr int kGridColumns = 3;
constexpr int kGridRows = 4;
// The sets the filter offers; the first is every set.
constexpr Gear::GearSetType kSets[] = {Gear::GearSetType::None,      Gear::GearSetType::CombatExpertise, Gear::GearSetType::GaiaMark,
                                       Gear::GearSetType::EvilMark,  Gear::GearSetType::DragonOath,      Gear::GearSetType::BloodEnd,
                                       Gear::GearSetType::MoonVeil,  Gear::GearSetType::ThunderRage};

// A gear slot as a button: the piece's icon, its name, and "0/1" under a shade while empty.
GearMaterialUI& GearSlot(Object& parent, std::string name, Vec2 at, Vec2 size) {
    // The button has no caption or click action of its own; the labels below and the listener
    // added further down supply both.
    Engine::Button& button = AddButton(parent, std::move(name), at, size, "", Style({0.18f, 0.17f, 0.27f, 1.f}, 22.f), {});
    Object& o = button.object();
    GearMaterialUI& slot = o.AddComponent<GearMaterialUI>();
    // The icon is sized from the slot's height less 12, so an 88-high grid slot gets 76 and a
    // 72-high requirement gets 60.
    SlotLook(slot, o, size.y - 12.f);
    // The label stretches with the button but leaves a square as wide as the button is high for
    // the icon. In a 200 by 88 slot it is 200 - 98 = 102 wide and shifted 44 to the right, leaving
    // 93 free on the left and 5 on the right.
    slot.gearMaterialName = &Engine::CreateLabel(o, "Name", {.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 1.f}, .anchoredPosition = {size.y / 2.f, 0.f},
                                                              .sizeDelta = {-size.y - 10.f, 0.f}},
                                                 {.fontSize = 20.f, .alignment = Engine::TextAnchor::MiddleLeft});
    slot.requiredText = &Engine::CreateLabel(o, "Required", RectTransform::At({1.f, 0.5f}, {-40.f, 0.f}, {70.f, 40.f}), {.fontSize = 22.f});
    slot.overlay = &Square(o, "Shade", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.45f});
    button.onClick.AddListener(Call(slot, &GearMaterialUI::OnClick));
    // The slot starts out empty, so it is in a defined state before a piece or a requirement is
    // shown in it.
    slot.Clear(true);
    return slot;
}

// Builds the gear material window under the given parent and returns its component, with the
// window inactive. The slots and rows are created here, while their contents come later from
// CraftMaterialSelectionUI::SetRecipe.
CraftMaterialSelectionUI& BuildMaterialSelection(Object& window) {
    Engine::Image& panel = Engine::CreatePanel(window, "GearMaterials", RectTransform::At({0.5f, 0.5f}, {180.f, -30.f}, {1380.f, 900.f}),
                                               {0.1f, 0.09f, 0.15f, 1.f});
    Object& p = panel.object();
    // The group starts at alpha 0 so that the window can be faded in; BuildBlacksmithScreen looks
    // this component up again to give the ledger its handle.
    p.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // The grid is searched when the selection is made, so it comes first.
    Object& grid = window.world().CreateObject("Grid", &p);
    grid.AddComponent<RectTransform>(RectTransform::Stretch());
    // Slots are made row by row, so child order equals slot index: row 1, column 2 is Piece5. The
    // x centres are 30, 240 and 450 and the y centres 220, 120, 20 and -80, which leaves gaps of
    // 10 across and 12 down. Selection code uses that index to send a piece back to its slot.
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            GearSlot(grid, "Piece" + std::to_string(r * kGridColumns + c),
                     {240.f + 210.f * static_cast<float>(c) - 210.f, 220.f - 100.f * static_cast<float>(r)}, {200.f, 88.f});
    CraftMaterialSelectionUI& selection = p.AddComponent<CraftMaterialSelectionUI>();
    // The root is assigned after the component exists, so a search made during creation finds no
    // root. FindGrid does not mark itself done in that case and tries again when the window is
    // enabled or given a recipe.
    selection.gridRoot = &grid;
    auto call = [&selection](auto op) { return Call(selection, std::move(op)); };

    Label(p, "Title", {0.f, 400.f}, {900.f, 60.f}, 40.f, Ui("GearMaterials"));
    Label(p, "GridTitle", {240.f, 300.f}, {640.f, 50.f}, 26.f, Ui("InInventory"));
    Object& result = p.world().CreateObject("Result", &p);
    result.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {-560.f, 290.f}, {150.f, 130.f}));
    UI::ItemSlotUI& icon = result.AddComponent<UI::ItemSlotUI>();
    SlotLook(icon, result, 120.f);
    selection.resultIcon = &icon;
    selection.resultName = &Label(p, "Name", {-300.f, 320.f}, {380.f, 50.f}, 30.f, "", Engine::TextAnchor::MiddleLeft);
    selection.resultDescription = &Label(p, "Description", {-300.f, 260.f}, {380.f, 70.f}, 20.f, "", Engine::TextAnchor::UpperLeft);
    Label(p, "CostLabel", {-560.f, 180.f}, {160.f, 44.f}, 24.f, Ui("CraftCost"));
    selection.craftCost = &Label(p, "Cost", {-400.f, 180.f}, {160.f, 44.f}, 28.f, "0");

    // Rows are 62 high and 70 apart, at y 110, 40 and -30. Their order in
    // craftMaterialRequirements decides which material each one shows, so push them from top to
    // bottom.
    for (int i = 0; i < kMaterialRows; ++i) {
        Engine::Image& rowPanel = Engine::CreatePanel(p, "Material" + std::to_string(i),
                                                      RectTransform::At({0.5f, 0.5f}, {-400.f, 110.f - 70.f * static_cast<float>(i)}, {520.f, 62.f}),
                                                      {0.18f, 0.17f, 0.27f, 1.f});
        Object& row = rowPanel.object();
        CraftMaterialUI& material = row.AddComponent<CraftMaterialUI>();
        SlotLook(material, row, 50.f);
        material.materialName = &Label(row, "Name", {-20.f, 0.f}, {300.f, 56.f}, 22.f, "", Engine::TextAnchor::MiddleLeft);
        material.quantityRequiredText = &Label(row, "Quantity", {200.f, 0.f}, {120.f, 56.f}, 22.f);
        material.overlay = &Square(row, "Short", RectTransform::Stretch(), {0.5f, 0.f, 0.f, 0.3f});
        selection.craftMaterialRequirements.push_back(&material);
    }
    Label(p, "RequiredTitle", {-400.f, -110.f}, {520.f, 44.f}, 24.f, Ui("Required"));
    Engine::Button* firstRequirement = nullptr;
    // The slots stand at y -170, -250 and -330. As with the material rows, position in the vector
    // is what pairs a slot with a required gear.
    for (int i = 0; i < kRequirementSlots; ++i) {
        GearMaterialUI& slot = GearSlot(p, "Requirement" + std::to_string(i), {-400.f, -170.f - 80.f * static_cast<float>(i)}, {520.f, 72.f});
        if (!firstRequirement) firstRequirement = slot.object().GetComponent<Engine::Button>();
        selection.gearMaterialRequirements.push_back(&slot);
    }

    const Engine::WidgetStyle small = Style({0.28f, 0.24f, 0.44f, 1.f}, 26.f);
    // The handles to Add and Remove are kept because the component switches their interactable
    // state as the selection changes.
    selection.addInstance = &AddButton(p, "AddGearMat", {130.f, -210.f}, {220.f, 64.f}, Ui("AddGearMat"), small, call(&CraftMaterialSelectionUI::AddGearInstance));
    selection.removeInstance =
        &AddButton(p, "RemoveGearMat", {370.f, -210.f}, {220.f, 64.f}, Ui("RemoveGearMat"), small, call(&CraftMaterialSelectionUI::RemoveGearInstance));
    // This button asks for confirmation and crafts nothing itself; the crafting happens in
    // CraftGear or CraftGearWithNoFees once the request is answered.
    selection.craftButton = &AddButton(p, "CraftGear", {130.f, -360.f}, {260.f, 76.f}, Ui("Craft"), Style({0.26f, 0.4f, 0.24f, 1.f}, 32.f),
                                       call(&CraftMaterialSelectionUI::RaiseCraftRequest));
    AddButton(p, "CloseGearMaterials", {400.f, -360.f}, {220.f, 76.f}, Ui("Close"), small, call(&CraftMaterialSelectionUI::CloseWindow));

    Engine::FocusScope& keys = p.AddComponent<Engine::FocusScope>();
    // Focus starts on the first grid slot, or on the first requirement if the grid were built with
    // no slots.
    keys.firstFocus = grid.children().empty() ? firstRequirement : grid.children().front()->GetComponent<Engine::Button>();
    keys.onCancel = call(&CraftMaterialSelectionUI::CloseWindow);
    p.SetActive(false);
    return selection;
}

}  // namespace

BlacksmithLedgerUI& BuildBlacksmithScreen(Object& parent) {
    // The downcast holds because the lambda adds a BlacksmithLedgerUI; it depends on the shared
    // builder returning the component that lambda made.
    auto& screen = static_cast<BlacksmithLedgerUI&>(
        BuildGearLedgerScreen(parent, [](Object& o) -> CrafterLedgerUI& { return o.AddComponent<BlacksmithLedgerUI>(); }));
    auto call = [&screen](auto op) { return Call(screen, std::move(op)); };
    // A dropdown index is looked up in this vector, so its order must match the options. Index 0
    // has to stay None, the entry that stands for no filtering, and index 2 is GaiaMark.
    screen.gearSetTypes.assign(std::begin(kSets), std::end(kSets));
    Object& window = screen.canvasGroup->object();
    Object& entries = screen.interactionButtons->object();
    Object& bench = screen.crafterCanvasGroup->object();
    const Engine::WidgetStyle tabStyle = Style({0.3f, 0.25f, 0.45f, 1.f}, 26.f);

    // Entry buttons: the workbench (made by the ledger), the refiner, the soul binder, the craft trees, then close.
    for (Object* child : entries.children())
        if (child->name() == "Close")
            if (auto* rect = child->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0.f, -420.f});
    // The added entries are 90 high and 120 apart at y -60, -180 and -300. Close was moved to -420
    // above to continue that spacing, so another entry means moving it again.
    AddButton(entries, "Refiner", {0.f, -60.f}, {420.f, 90.f}, Ui("Refiner"), Style({0.45f, 0.3f, 0.18f, 1.f}, 36.f),
              call(&BlacksmithLedgerUI::OpenGearRefiner));
    AddButton(entries, "SoulBinder", {0.f, -180.f}, {420.f, 90.f}, Ui("SoulBinder"), tabStyle, call([](BlacksmithLedgerUI& s) {
                  s.Hide();
                  Foundation::GameStaticEvents::InvokeShowHUD(UI::HudCategory::SoulBinder);
              }));
    AddButton(entries, "CraftTrees", {0.f, -300.f}, {420.f, 90.f}, Ui("CraftingTrees"), tabStyle, call([](BlacksmithLedgerUI& s) {
                  s.Hide();
                  Foundation::GameStaticEvents::InvokeShowHUD(UI::HudCategory::CraftingTrees);
              }));

    Engine::Dropdown& sets = Engine::CreateDropdown(bench, "SetFilter", RectTransform::At({0.5f, 0.5f}, {-770.f, 330.f}, {300.f, 56.f}),
                                                    {.fontSize = 22.f}, tabStyle);
    // The listener holds a handle and checks it on each change, so a dropdown event that arrives
    // after the screen is gone does nothing.
    Engine::Handle<BlacksmithLedgerUI> self = &screen;
    sets.onValueChanged.AddListener([self](int index) {
        if (BlacksmithLedgerUI* s = self.get()) s->OnGearSetDropdownValueChanged(index);
    });
    screen.setDropdown = &sets;

    // The material window hangs under the window and not under the workbench, whose canvas group
    // is dimmed while the pieces are being chosen; as a child of the workbench it would be dimmed
    // too.
    CraftMaterialSelectionUI& selection = BuildMaterialSelection(window);
    screen.matsSelectUI = &selection;
    screen.matsSelectCanvasGroup = selection.object().GetComponent<Engine::CanvasGroup>();

    Object& area = window.world().CreateObject("RefinerArea", &window);
    area.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.refinerCanvasGroup = &area.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // The callback given to the refiner runs the same FadeIn that the cancel key uses to step back
    // from it.
    Items::GearRefinerUI& refiner = Items::BuildGearRefiner(area, call([](BlacksmithLedgerUI& s) { s.FadeIn(); }));
    // The flag is cleared before the refiner is activated, so activation already sees it as false.
    // The refiner then stays active itself and the area around it carries the visibility.
    refiner.displayOnEnable = false;
    refiner.object().SetActive(true);
    screen.gearRefinerUI = &refiner;
    area.SetActive(false);

    // Replaces the cancel action of the window's focus scope, if it has one.
    if (auto* keys = window.GetComponent<Engine::FocusScope>())
        keys->onCancel = call([](BlacksmithLedgerUI& s) {
            // The topmost layer is tested first. The material window lies over a workbench that
            // may still count as open, so testing the workbench first would skip past the window
            // straight to the entry buttons.
            if (s.matsSelectOpen()) s.matsSelectUI->CloseWindow();
            else if (s.workbenchOpen() || s.refinerOpen()) s.FadeIn();
            else s.Hide();
        });
    return screen;
}

}  // namespace Duskreach::Crafting

/*
 * Builds the widget tree of the binder window in one pass and stores the labels, groups and rows
 * it needs in a SoulBinderUI component, which does the later filling and showing. Buttons are
 * wired straight to that component's methods or to the caller's close function. The two views
 * cover the same area as separate groups, because the component fades one in while the other is
 * out. The window is left inactive, and the component is returned so the caller can open it.
 */
#include "items/soul_binder_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/screen_builders.h"
#include "gear/gear_bonus_selectable_ui.h"
#include "items/gear_slot_ui.h"
#include "items/refiner_layout.h"
#include "items/soul_binder_ui.h"
#include "items/soulbinder_slot_ui.h"

#include <string>

namespace Duskreach::Items {

using Foundation::ScreenBuild::AddButton;
using Foundation::ScreenBuild::AddGroup;
using Foundation::ScreenBuild::Label;
using Foundation::ScreenBuild::Call;
using Foundation::ScreenBuild::Ui;
using Engine::RectTransform;

namespace {

// DisplaySlots pairs list entries with slots by index and stops at the last slot, so these two
// numbers cap how many pieces and binders appear at once.
constexpr int kGearSlots = 8;
constexpr int kBinderSlots = 8;

// An affix line: a button (when chosen rows raise their index) with stat, value and upgrades.
Gear::GearBonusSelectableUI& AffixRow(Engine::Object& parent, std::string name, Engine::Vec2 at, bool selectable) {
    Engine::Button& b = AddButton(parent, std::move(name), at, {620.f, 54.f}, "", nullptr, {0.17f, 0.16f, 0.25f, 1.f});
    Engine::Object& o = b.object();
    auto& row = o.AddComponent<Gear::GearBonusSelectableUI>();
    row.selectable = selectable;
    row.bonusStat = &Label(o, "Stat", {-140.f, 0.f}, {320.f, 44.f}, 24.f);
    row.bonusValue = &Label(o, "Value", {90.f, 0.f}, {140.f, 44.f}, 24.f);
    row.upgradeTimes = &Label(o, "Upgrades", {230.f, 0.f}, {140.f, 44.f}, 20.f);
    // Only a selectable row gets a listener. The staged rows are built without one, so a click on
    // them picks nothing.
    if (selectable) b.onClick.AddListener(Call(row, &Gear::GearBonusSelectableUI::Select));
    return row;
}

}  // namespace

SoulBinderUI& BuildSoulBinder(Engine::Object& parent, std::function<void()> close) {
    Engine::World& world = parent.world();
    Engine::Image& panel = Engine::CreatePanel(parent, "SoulBinderWindow", RectTransform::Stretch(), {0.07f, 0.08f, 0.11f, 1.f});
    Engine::Object& window = panel.object();
    Label(window, "Title", {0.f, 470.f}, {900.f, 80.f}, 50.f, Ui("SoulBinder"));
    Engine::Object& gear = world.CreateObject("Gear", &window);
    gear.AddComponent<RectTransform>(RectTransform::Stretch());
    Engine::Button* first = nullptr;
    for (int i = 0; i < kGearSlots; ++i) {
        GearSlotUI& slot = BuildGearSlot(gear, i, -700.f, 340.f);
        // Keeps the first slot that has a button, so keyboard focus starts in the gear list.
        if (!first) first = slot.object().GetComponent<Engine::Button>();
    }
    // The component has to sit on the window object: FindSlots walks down from its own object and
    // finds the gear and binder slots only because they lie below it.
    auto& binder = window.AddComponent<SoulBinderUI>();
    binder.gearName = &Label(window, "GearChosen", {-180.f, 360.f}, {420.f, 60.f}, 30.f);
    binder.bindingLink = &Label(window, "BindingLink", {60.f, 360.f}, {80.f, 60.f}, 34.f, "<=>").object();
    Engine::Button& pick = AddButton(window, "BinderChosen", {320.f, 360.f}, {420.f, 64.f}, Ui("ChooseSoulbinder"),
                                     Call(binder, &SoulBinderUI::ToggleSoulbinderGrid), {0.3f, 0.25f, 0.4f, 1.f});
    binder.soulbinderName = &Label(window, "BinderName", {320.f, 300.f}, {420.f, 44.f}, 24.f);
    (void)pick;
    Label(window, "CostLabel", {-180.f, -330.f}, {200.f, 50.f}, 28.f, Ui("Cost"));
    binder.costText = &Label(window, "Cost", {0.f, -330.f}, {200.f, 50.f}, 28.f, "0");

    Engine::CanvasGroup& extraction = AddGroup(window, "Extraction");
    binder.extractionCanvas = &extraction;
    // The affix rows get their own group inside the extraction view, so they can be faded apart
    // from the staged row and the button.
    Engine::Object& tooltip = world.CreateObject("Affixes", &extraction.object());
    tooltip.AddComponent<RectTransform>(RectTransform::Stretch());
    binder.tooltipCanvasGroup = &tooltip.AddComponent<Engine::CanvasGroup>();
    // Row centres step down by 62 for a height of 54, which leaves a gap of 8: y is 200, 138, 76
    // and 14. Order matters, since entry i later shows affix i of the piece.
    for (int i = 0; i < 4; ++i)
        binder.tooltipSelectables.emplace_back(&AffixRow(tooltip, "Affix" + std::to_string(i), {0.f, 200.f - 62.f * static_cast<float>(i)}, true));
    binder.stageExtraction = &AffixRow(extraction.object(), "Staged", {0.f, -90.f}, false);
    AddButton(extraction.object(), "Extract", {0.f, -200.f}, {300.f, 70.f}, Ui("Extract"), Call(binder, &SoulBinderUI::RaiseExtractRequest),
              {0.45f, 0.22f, 0.25f, 1.f});

    Engine::CanvasGroup& imbue = AddGroup(window, "Imbue");
    binder.soulbindCanvas = &imbue;
    binder.stageSoulbinding = &AffixRow(imbue.object(), "BinderAffix", {0.f, 230.f}, false);
    // Grouped apart from the binder's affix above, because ShowSoulbinding shows these rows only
    // for a full piece while the binder's affix stays in view.
    Engine::Object& rows = world.CreateObject("PieceAffixes", &imbue.object());
    rows.AddComponent<RectTransform>(RectTransform::Stretch());
    binder.soulbindablesCanvas = &rows.AddComponent<Engine::CanvasGroup>();
    for (int i = 0; i < 4; ++i)
        binder.soulbindingSelectables.emplace_back(&AffixRow(rows, "Row" + std::to_string(i), {0.f, 150.f - 62.f * static_cast<float>(i)}, true));
    AddButton(imbue.object(), "Imbue", {0.f, -200.f}, {300.f, 70.f}, Ui("Imbue"), Call(binder, &SoulBinderUI::RaiseSoulbindRequest),
              {0.25f, 0.3f, 0.5f, 1.f});

    // The grid lies over the views while it is open.
    Engine::CanvasGroup& grid = AddGroup(window, "BinderGrid");
    binder.soulbinderGrid = &grid;
    Engine::CreatePanel(grid.object(), "GridBack", RectTransform::At({0.5f, 0.5f}, {320.f, 0.f}, {440.f, 640.f}), {0.14f, 0.12f, 0.2f, 0.97f});
    // Rows run from y 250 down to 250 - 70 * 7 = -240, so with a height of 60 they stay within the
    // 640 high back panel.
    for (int i = 0; i < kBinderSlots; ++i) {
        Engine::Button& b = AddButton(grid.object(), "Binder" + std::to_string(i), {320.f, 250.f - 70.f * static_cast<float>(i)},
                                      {400.f, 60.f}, "", nullptr, {0.2f, 0.19f, 0.3f, 1.f});
        auto& slot = b.object().AddComponent<SoulbinderSlotUI>();
        slot.label = Foundation::ScreenBuild::LabelOf(b);
        slot.frame = b.object().GetComponent<Engine::Image>();
        slot.selected = &Engine::CreatePanel(b.object(), "Selected", RectTransform::At({0.f, 0.5f}, {6.f, 0.f}, {10.f, 48.f}),
                                             {1.f, 0.85f, 0.3f, 1.f}).object();
        b.onClick.AddListener(Call(slot, &SoulbinderSlotUI::SelectSoulbinder));
        // Slots start hidden. CollectUnder does not test the active state, so they are still
        // gathered.
        b.object().SetActive(false);
    }

    // The function is copied here, not moved, because the cancel key below needs it too.
    AddButton(window, "Close", {0.f, -470.f}, {220.f, 64.f}, Ui("Close"), close);
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = first;
    keys.onCancel = close;
    // Set once the fields above are filled: an OnEnable that ran earlier would clear the selection
    // but not list the bag.
    binder.displayOnEnable = true;
    window.SetActive(false);
    return binder;
}

}  // namespace Duskreach::Items

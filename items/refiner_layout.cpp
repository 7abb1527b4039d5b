/*
 * Assembles the refiner window from panels, labels and buttons and hands them to the GearRefinerUI
 * component that it adds to the window. Three canvas groups share one body object: refining,
 * catalyst picker and breakthrough. Clicks reach the components through listeners, and the close
 * button and the cancel key run the same callback. Order matters: the refiner component is added
 * before the buttons that bind to it, and the window is switched off last, once all is wired.
 */
#include "items/refiner_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/screen_builders.h"
#include "items/gear_refiner_ui.h"
#include "items/gear_slot_ui.h"
#include "items/refiner_slot_ui.h"

#include <string>

namespace Duskreach::Items {

using Foundation::ScreenBuild::AddButton;
using Foundation::ScreenBuild::AddGroup;
using Foundation::ScreenBuild::Label;
using Foundation::ScreenBuild::Call;
using Foundation::ScreenBuild::Ui;
using Engine::RectTransform;

namespace {
constexpr int kGearSlots = 8;
constexpr int kCatalystSlots = 8;
constexpr int kResourceRows = 4;
}  // namespace

// Makes one button and turns it into a gear slot by adding the slot component to the button's own
// object, so the button's label and image serve as the slot's name and frame. Rows are 62 high and
// 70 apart, which leaves gaps of 8; with a top of 340, index 7 sits at 340 - 490 = -150.
GearSlotUI& BuildGearSlot(Engine::Object& parent, int index, float x, float top) {
    Engine::Button& button = AddButton(parent, "GearSlot" + std::to_string(index), {x, top - 70.f * static_cast<float>(index)},
                                       {380.f, 62.f}, "", nullptr, {0.2f, 0.19f, 0.3f, 1.f});
    Engine::Object& o = button.object();
    auto& slot = o.AddComponent<GearSlotUI>();
    slot.itemName = Foundation::ScreenBuild::LabelOf(button);
    slot.frame = o.GetComponent<Engine::Image>();
    slot.currentLevel = &Label(o, "Level", {150.f, 0.f}, {80.f, 40.f}, 20.f);
    slot.selected = &Engine::CreatePanel(o, "Selected", RectTransform::At({0.f, 0.5f}, {6.f, 0.f}, {10.f, 50.f}),
                                         {1.f, 0.85f, 0.3f, 1.f}).object();
    slot.overlay = &Engine::CreatePanel(o, "AtCap", RectTransform::At({1.f, 0.5f}, {-8.f, 0.f}, {12.f, 50.f}),
                                        {0.9f, 0.3f, 0.3f, 1.f}).object();
    // Both markers start hidden and stay reachable through the slot's fields.
    slot.selected->SetActive(false);
    slot.overlay->SetActive(false);
    // Bound here and not in AddButton, because the slot that receives the call exists only after
    // its button does.
    button.onClick.AddListener(Call(slot, &GearSlotUI::OnClick));
    return slot;
}

// The callback is copied into the close button and the focus scope, so whatever it captures must
// stay valid for as long as the window can be closed. The returned reference is to a component on
// the window object, which lives under parent.
GearRefinerUI& BuildGearRefiner(Engine::Object& parent, std::function<void()> close) {
    Engine::World& world = parent.world();
    Engine::Image& panel = Engine::CreatePanel(parent, "RefinerWindow", RectTransform::Stretch(), {0.09f, 0.07f, 0.1f, 1.f});
    Engine::Object& window = panel.object();
    Label(window, "Title", {0.f, 470.f}, {900.f, 80.f}, 50.f, Ui("Refiner"));

    Engine::Object& gear = world.CreateObject("Gear", &window);
    gear.AddComponent<RectTransform>(RectTransform::Stretch());
    Engine::Button* first = nullptr;
    for (int i = 0; i < kGearSlots; ++i) {
        GearSlotUI& slot = BuildGearSlot(gear, i, -700.f, 340.f);
        // Remembers the top slot's button, which the focus scope at the end takes as its first
        // focus.
        if (!first) first = slot.object().GetComponent<Engine::Button>();
    }

    Engine::Object& body = world.CreateObject("Refiner", &window);
    body.AddComponent<RectTransform>(RectTransform::Stretch());
    Engine::CanvasGroup& refining = AddGroup(body, "RefiningPanel");
    Engine::CanvasGroup& picker = AddGroup(body, "CatalystPicker");
    Engine::CanvasGroup& breakthrough = AddGroup(body, "Breakthrough");
    // Sits on the window itself, above the three groups, so hiding a group does not touch the
    // component that controls it.
    auto& refiner = window.AddComponent<GearRefinerUI>();
    refiner.refinerCanvasGroup = &refining;
    refiner.catalystsCanvasGroup = &picker;
    refiner.breakTCanvasGroup = &breakthrough;

    Engine::Object& r = refining.object();
    refiner.nameText = &Label(r, "Name", {-60.f, 330.f}, {700.f, 60.f}, 36.f);
    refiner.currentLvText = &Label(r, "Level", {-230.f, 260.f}, {200.f, 50.f}, 32.f);
    refiner.arrowToStaged = &Label(r, "Arrow", {-100.f, 260.f}, {60.f, 50.f}, 32.f, "->").object();
    refiner.stagedLvText = &Label(r, "StagedLevel", {20.f, 260.f}, {200.f, 50.f}, 32.f);
    Engine::Image& trough = Engine::CreatePanel(r, "XpTrough", RectTransform::At({0.5f, 0.5f}, {-60.f, 200.f}, {640.f, 28.f}),
                                                {0.05f, 0.05f, 0.08f, 1.f});
    Engine::Object& fill = world.CreateObject("XpFill", &trough.object());
    fill.AddComponent<RectTransform>(RectTransform::Stretch());
    // The image stretches over the whole trough and shows progress through its horizontal fill, so
    // the rectangle need not be resized. It takes no raycasts and so does not catch the pointer.
    refiner.xpBar = &fill.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.45f, 0.85f, 0.4f, 1.f},
                                                                       .type = Engine::ImageType::Filled,
                                                                       .fillMethod = Engine::FillMethod::Horizontal,
                                                                       .raycastTarget = false});
    refiner.xpToNextLvText = &Label(r, "XpToNext", {-60.f, 150.f}, {700.f, 40.f}, 24.f);
    refiner.stagedTotalExpText = &Label(r, "StagedXp", {-60.f, 110.f}, {700.f, 40.f}, 24.f);

    Engine::Button& chosen = AddButton(r, "CatalystChosen", {-60.f, 30.f}, {380.f, 70.f}, Ui("ChooseCatalyst"),
                                       Call(refiner, &GearRefinerUI::ToggleCatalystSelect), {0.3f, 0.25f, 0.4f, 1.f});
    // The button that toggles the picker is also a catalyst slot: the chosen catalyst's name
    // replaces the button's caption. No frame is set here, and RefinerSlotUI skips the rarity tint
    // without one.
    auto& chosenSlot = chosen.object().AddComponent<RefinerSlotUI>();
    chosenSlot.itemName = Foundation::ScreenBuild::LabelOf(chosen);
    chosenSlot.quantityText = &Label(chosen.object(), "Quantity", {150.f, 0.f}, {70.f, 40.f}, 24.f);
    refiner.catalystSelectedSlot = &chosenSlot;
    const std::pair<const char*, int> steps[] = {{"-10", -10}, {"-1", -1}, {"+1", 1}, {"+10", 10}};
    // The count buttons capture a handle and look the component up on each click, so a click after
    // the component has ended does nothing.
    Engine::Handle<GearRefinerUI> self(&refiner);
    for (int i = 0; i < 4; ++i) {
        // A copy for each pass gives every button its own step. The x positions run -330, -210,
        // -90 and 30, with Min and Max to their right.
        const int step = steps[i].second;
        AddButton(r, std::string("Count") + steps[i].first, {-330.f + 120.f * static_cast<float>(i), -50.f}, {110.f, 56.f},
                  steps[i].first, [self, step] {
                      if (GearRefinerUI* s = self.get()) s->ModifyCatalystQuantity(step);
                  });
    }
    AddButton(r, "CountMin", {170.f, -50.f}, {110.f, 56.f}, Ui("Min"), [self] {
        if (GearRefinerUI* s = self.get()) s->MinCatalystQuantity();
    });
    AddButton(r, "CountMax", {290.f, -50.f}, {110.f, 56.f}, Ui("Max"), [self] {
        if (GearRefinerUI* s = self.get()) s->MaxCatalystQuantity();
    });
    Label(r, "CostLabel", {-230.f, -130.f}, {200.f, 50.f}, 28.f, Ui("Cost"));
    refiner.refineCostText = &Label(r, "Cost", {-60.f, -130.f}, {200.f, 50.f}, 28.f, "0");
    Engine::Button& refine = AddButton(r, "Refine", {-60.f, -210.f}, {300.f, 70.f}, Ui("Refine"),
                                       Call(refiner, &GearRefinerUI::RefineGearRequest), {0.26f, 0.4f, 0.24f, 1.f});
    // The caption is handed over because this one button serves for both refine and skip.
    refiner.refineText = Foundation::ScreenBuild::LabelOf(refine);

    Engine::Object& p = picker.object();
    Engine::CreatePanel(p, "PickerBack", RectTransform::At({0.5f, 0.5f}, {560.f, 60.f}, {420.f, 640.f}), {0.14f, 0.12f, 0.2f, 0.95f});
    // Rows 72 apart run from 320 down to 320 - 504 = -184, which keeps all eight inside the back
    // panel's span of 380 to -260. A higher slot count needs a taller panel or closer rows.
    for (int i = 0; i < kCatalystSlots; ++i) {
        Engine::Button& b = AddButton(p, "Catalyst" + std::to_string(i), {560.f, 320.f - 72.f * static_cast<float>(i)}, {380.f, 62.f},
                                      "", nullptr, {0.2f, 0.19f, 0.3f, 1.f});
        auto& slot = b.object().AddComponent<RefinerSlotUI>();
        slot.itemName = Foundation::ScreenBuild::LabelOf(b);
        slot.quantityText = &Label(b.object(), "Quantity", {150.f, 0.f}, {70.f, 40.f}, 22.f);
        slot.frame = b.object().GetComponent<Engine::Image>();
        b.onClick.AddListener(Call(slot, &RefinerSlotUI::SelectCatalyst));
        refiner.catalystSlots.emplace_back(&slot);
        // Hidden until the one-argument RefinerSlotUI::Display gives the slot a catalyst and
        // switches it on.
        b.object().SetActive(false);
    }

    Engine::Object& bt = breakthrough.object();
    // This title has the same position and size as the gear name in the refining group, so the two
    // groups would overlap if both were visible.
    Label(bt, "BreakTitle", {-60.f, 330.f}, {700.f, 60.f}, 36.f, Ui("Breakthrough"));
    // Four rows 56 apart end at 240 - 168 = 72, above the cost line at -30.
    for (int i = 0; i < kResourceRows; ++i)
        refiner.breakResSlots.emplace_back(&Label(bt, "Resource" + std::to_string(i), {-60.f, 240.f - 56.f * static_cast<float>(i)},
                                                     {600.f, 50.f}, 26.f));
    Label(bt, "BreakCostLabel", {-230.f, -30.f}, {200.f, 50.f}, 28.f, Ui("Cost"));
    refiner.breakTCostText = &Label(bt, "BreakCost", {-60.f, -30.f}, {200.f, 50.f}, 28.f, "0");
    AddButton(bt, "BreakLimit", {-60.f, -120.f}, {320.f, 70.f}, Ui("BreakLimit"), Call(refiner, &GearRefinerUI::BreakLimitRequest),
              {0.45f, 0.3f, 0.18f, 1.f});

    AddButton(window, "Close", {0.f, -470.f}, {220.f, 64.f}, Ui("Close"), close);
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = first;
    keys.onCancel = close;
    // Set before the window is switched off, so the flag is in place when the window is next
    // enabled.
    refiner.displayOnEnable = true;
    window.SetActive(false);
    return refiner;
}

}  // namespace Duskreach::Items

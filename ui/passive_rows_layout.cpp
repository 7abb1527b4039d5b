/*
 * Builds two rows of passive slots from nested objects and wires the handles that PassiveDisplay
 * and PassiveSlot work with. BuildPassiveRows calls Row once per kind; Row makes the tooltip first
 * and then its slots, since each slot takes the tooltip object as its anchor. Rectangles are
 * measured from the parent's top left corner, except the stretched layers and the grade label.
 * Texts start empty and are written later by the display and slot code.
 */
#include "ui/passive_rows_layout.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "ui/passive_display.h"
#include "ui/passive_slot.h"

#include <string>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::ImageDef;
using Engine::Object;
using Engine::RectTransform;
using Engine::RectTransformDef;
using Engine::Vec2;

// Slots repeat every 60 units (52 + 8): slot 0 starts at x = 0 and slot 7 at 420.
constexpr float kSlotSize = 52.f;
constexpr float kSlotGap = 8.f;
constexpr float kLeft = 40.f;
constexpr int kBlessingSlots = 8;
constexpr int kPassiveSlots = 8;
constexpr float kRowsTop = -240.f;

// Anchor and pivot share the top left corner, so x counts rightwards and y has to be negative to
// go down.
RectTransformDef TopLeft(Vec2 at, Vec2 size) {
    return {.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f}, .anchoredPosition = at, .sizeDelta = size};
}

Engine::Text& Label(Object& parent, std::string name, const RectTransformDef& rect, float size, Engine::TextAnchor align,
                    Color colour = Color::White()) {
    return Engine::CreateLabel(parent, std::move(name), rect,
                               Engine::TextDef{.text = "", .fontSize = size, .color = colour, .alignment = align, .wrap = false});
}

PassiveSlot& Slot(Object& row, int index, Object& tooltipAnchor) {
    Engine::World& world = row.world();
    Object& o = world.CreateObject("PassiveSlot" + std::to_string(index), &row);
    o.AddComponent<RectTransform>(TopLeft({index * (kSlotSize + kSlotGap), 0.f}, {kSlotSize, kSlotSize}));
    const Engine::Sprite disc{.name = "PassiveIcon", .shape = Engine::Shape::Circle, .size = {1.f, 1.f}, .color = Color::White(),
                              .outlineColor = {0.95f, 0.9f, 0.7f, 1.f}, .outlineWidth = 0.06f};
    // The icon sits on the slot's own object, while the layers over it are children that can be
    // switched off singly without stopping the slot.
    auto& icon = o.AddComponent<Image>(ImageDef{.sprite = disc, .color = {0.5f, 0.5f, 0.6f, 1.f}});
    auto& slot = o.AddComponent<PassiveSlot>();
    slot.passiveIcon = &icon;
    slot.tooltipTr = &tooltipAnchor;

    Object& fill = world.CreateObject("Fill", &o);
    fill.AddComponent<RectTransform>(RectTransform::Stretch());
    // Begins empty; the slot's polling sets the fraction. Neither overlay is a raycast target, so
    // they take no pointer presses from the icon beneath.
    slot.filledOverlay = &fill.AddComponent<Image>(ImageDef{.sprite = disc, .color = {0.f, 0.f, 0.f, 0.55f}, .type = Engine::ImageType::Filled,
                                                            .fillMethod = Engine::FillMethod::Radial360, .fillAmount = 0.f,
                                                            .raycastTarget = false});
    Object& inactive = world.CreateObject("Inactive", &o);
    inactive.AddComponent<RectTransform>(RectTransform::Stretch());
    slot.inactiveOverlay = &inactive.AddComponent<Image>(ImageDef{.sprite = disc, .color = {0.1f, 0.1f, 0.1f, 0.7f}, .raycastTarget = false});
    slot.stacksText = &Label(o, "Stacks", RectTransform::Stretch(), 22.f, Engine::TextAnchor::MiddleCenter);
    slot.timerText = &Label(o, "Timer", RectTransform::Stretch(), 22.f, Engine::TextAnchor::MiddleCenter, {1.f, 0.9f, 0.5f, 1.f});
    // Anchored and pivoted at the lower right corner, then moved by 4 and -4, so the grade
    // overhangs the slot's square by 4 units both ways.
    slot.passiveGrade = &Label(o, "Grade",
                               RectTransformDef{.anchorMin = {1.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {1.f, 0.f},
                                                .anchoredPosition = {4.f, -4.f}, .sizeDelta = {22.f, 20.f}},
                               16.f, Engine::TextAnchor::LowerRight, {1.f, 0.85f, 0.3f, 1.f});
    return slot;
}

PassiveDisplay& Row(Object& root, const std::string& name, float y, int slots, bool blessings) {
    Engine::World& world = root.world();
    Object& row = world.CreateObject(name, &root);
    row.AddComponent<RectTransform>(TopLeft({kLeft, y}, {slots * (kSlotSize + kSlotGap), kSlotSize}));
    auto& display = row.AddComponent<PassiveDisplay>();
    display.isPassiveAbility = blessings;

    // The tooltip, under the row's slots.
    Object& tip = world.CreateObject("Tooltip", &row, false);
    // Placed 8 units below the slots, at y = -60. The texts inside keep 12 units at each side: 420
    // - 24 = 396.
    tip.AddComponent<RectTransform>(TopLeft({0.f, -kSlotSize - 8.f}, {420.f, 200.f}));
    tip.AddComponent<Image>(ImageDef{.color = {0.05f, 0.05f, 0.09f, 0.92f}, .raycastTarget = false});
    auto& group = tip.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});
    display.tooltip = &group;
    display.tooltipName = &Label(tip, "Name", TopLeft({12.f, -8.f}, {396.f, 30.f}), 24.f, Engine::TextAnchor::UpperLeft,
                                 {1.f, 0.85f, 0.4f, 1.f});
    // Built directly because Label turns wrapping off, and a description may need several lines.
    Engine::Text& description = Engine::CreateLabel(
        tip, "Description", TopLeft({12.f, -42.f}, {396.f, 150.f}),
        Engine::TextDef{.text = "", .fontSize = 17.f, .alignment = Engine::TextAnchor::UpperLeft, .wrap = true});
    display.tooltipDescription = &description;

    // Index order is left to right, and PassiveDisplay takes the first free slot, so the row fills
    // from the left.
    for (int i = 0; i < slots; ++i) display.passiveSlots.emplace_back(&Slot(row, i, tip));
    return display;
}

}  // namespace

PassiveRows BuildPassiveRows(Object& hudRoot) {
    PassiveRows rows;
    // Under the action and reaction chain rings, which hang below the vitals' bars.
    rows.blessings = &Row(hudRoot, "BlessingRow", kRowsTop, kBlessingSlots, true);
    // -240 - 52 - 10 = -302, which leaves 10 units between the rows.
    rows.passives = &Row(hudRoot, "PassiveRow", kRowsTop - kSlotSize - 10.f, kPassiveSlots, false);
    return rows;
}

}  // namespace Duskreach::UI

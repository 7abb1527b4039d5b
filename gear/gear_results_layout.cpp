/*
 * Builds the widgets of the gear results block and of the gear tooltip, and stores pointers to
 * them in the components that fill them in later. BuildGearResults lays out the rows and then
 * calls BuildGearTooltip for the tooltip it owns a pointer to. Positions are offsets from the
 * parent's centre with y falling down the panel, so moving a parent moves everything in it.
 */
#include "gear/gear_results_layout.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "gear/gear_bonus_selectable_ui.h"
#include "gear/gear_results_ui.h"
#include "gear/gear_tooltip.h"

#include <string>
#include <tuple>

namespace Duskreach::Gear {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vec2;

constexpr float kRowWidth = 520.f;
constexpr float kRowHeight = 34.f;

// Wrapping is off by default here, so a label that needs several lines must turn it on afterwards.
Engine::Text& Label(Engine::Object& parent, std::string name, Vec2 at, Vec2 size, float fontSize,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft, Color colour = Color::White()) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               Engine::TextDef{.fontSize = fontSize, .color = colour, .alignment = alignment, .wrap = false});
}

}  // namespace

GearTooltip& BuildGearTooltip(Engine::Object& parent, Vec2 at) {
    Engine::Image& frame = Engine::CreatePanel(parent, "GearTooltip", RectTransform::At({0.5f, 0.5f}, at, {380.f, 800.f}),
                                               {0.1f, 0.09f, 0.16f, 0.97f});
    Engine::Object& o = frame.object();
    auto& tooltip = o.AddComponent<GearTooltip>();
    // The running position of the next element, lowered after each one. Name sits at 360, Rarity
    // at 316, Level at 284, Primary at 250 and Secondary at 216, so changing one height shifts
    // everything below it.
    float y = 360.f;
    // Places a label at the current y, then lowers y by its height plus a gap of 4. It captures y
    // by reference, so its calls must stay in top to bottom order.
    const auto line = [&](const char* name, float size, float height, Engine::TextAnchor a = Engine::TextAnchor::MiddleLeft) {
        Engine::Text& t = Label(o, name, {0.f, y}, {340.f, height}, size, a);
        y -= height + 4.f;
        return &t;
    };
    tooltip.gearName = line("Name", 30.f, 40.f, Engine::TextAnchor::MiddleCenter);
    tooltip.gearRarity = line("Rarity", 22.f, 28.f, Engine::TextAnchor::MiddleCenter);
    tooltip.gearLevel = line("Level", 24.f, 30.f, Engine::TextAnchor::MiddleCenter);
    // Holds the addresses of the tooltip's pointer fields, so the loop body assigns the fields
    // themselves.
    for (auto [stat, value, name] : {std::tuple{&tooltip.primaryStat, &tooltip.primaryValue, "Primary"},
                                     std::tuple{&tooltip.secondaryStat, &tooltip.secondaryValue, "Secondary"}}) {
        *stat = &Label(o, std::string(name) + "Stat", {-40.f, y}, {260.f, 30.f}, 22.f);
        *value = &Label(o, std::string(name) + "Value", {110.f, y}, {120.f, 30.f}, 22.f, Engine::TextAnchor::MiddleRight);
        y -= 34.f;
    }
    y -= 6.f;
    for (std::size_t i = 0; i < tooltip.gearBonuses.size(); ++i) {
        // Each affix is its own object, so only the row uses y and its two labels are placed
        // relative to the row.
        Engine::Object& row = o.world().CreateObject("Affix" + std::to_string(i), &o);
        row.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, y}, {340.f, 30.f}));
        auto& affix = row.AddComponent<GearBonusSelectableUI>();
        affix.bonusStat = &Label(row, "Stat", {-60.f, 0.f}, {220.f, 30.f}, 20.f);
        affix.bonusValue = &Label(row, "Value", {120.f, 0.f}, {100.f, 30.f}, 20.f, Engine::TextAnchor::MiddleRight);
        tooltip.gearBonuses[i] = &affix;
        y -= 32.f;
    }
    y -= 8.f;
    tooltip.gearSetName = line("SetName", 24.f, 32.f, Engine::TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < 2; ++i) {
        tooltip.piecesRequirement[i] = line(i == 0 ? "FirstTierPieces" : "SecondTierPieces", 20.f, 26.f);
        // The line call has already lowered y by 30, so the text box is centred 50 below the new
        // y. Its height of 110 fits in the 116 taken off afterwards; a taller box needs both
        // numbers raised.
        tooltip.piecesBonusDescription[i] = &Label(o, i == 0 ? "FirstTierText" : "SecondTierText", {0.f, y - 50.f}, {340.f, 110.f},
                                                   16.f, Engine::TextAnchor::UpperLeft);
        tooltip.piecesBonusDescription[i]->SetWrap(true);
        y -= 116.f;
    }
    return tooltip;
}

GearResultsUI& BuildGearResults(Engine::Object& panel, Vec2 top, Vec2 tooltipAt) {
    Engine::Object& block = panel.world().CreateObject("GearResults", &panel);
    block.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, top, {1080.f, 40.f}));
    auto& ui = block.AddComponent<GearResultsUI>();
    Label(block, "GearExpName", {-270.f, 0.f}, {520.f, 40.f}, 30.f, Engine::TextAnchor::MiddleLeft, {0.8f, 0.8f, 0.9f, 1.f})
        .SetText(Engine::Localization::GetString("UI_Strings", "GearExperience"));
    ui.gearExpPoints = &Label(block, "GearExpPoints", {270.f, 0.f}, {520.f, 40.f}, 32.f, Engine::TextAnchor::MiddleRight);
    // Armor, Weapon, Circlet, Belt, Necklace, Bracer, Ring.
    for (int itemClass = 1; itemClass <= 7; ++itemClass) {
        const int column = (itemClass - 1) % 2;
        const int line = (itemClass - 1) / 2;
        const Vec2 at{column == 0 ? -275.f : 275.f, -44.f - line * (kRowHeight + 6.f)};
        // Shown only for an equipped slot, when the drain starts.
        Engine::Object& row = panel.world().CreateObject("GearResult" + std::to_string(itemClass), &block, false);
        row.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, at, {kRowWidth, kRowHeight}));
        Engine::CreatePanel(row, "Frame", RectTransform::Stretch(), {0.18f, 0.16f, 0.27f, 1.f});
        auto& result = row.AddComponent<GearEndGameResult>();
        result.itemClassIdentifier = itemClass;
        result.gearName = &Label(row, "Name", {-150.f, 0.f}, {210.f, kRowHeight}, 22.f);
        result.levelValue = &Label(row, "Level", {-10.f, 0.f}, {70.f, kRowHeight}, 22.f, Engine::TextAnchor::MiddleCenter);
        // The back has the same position and size as the bar and shows where the bar is unfilled,
        // so the two rectangles must change together.
        Engine::CreatePanel(row, "ExpBack", RectTransform::At({0.5f, 0.5f}, {95.f, 0.f}, {130.f, 12.f}), {0.08f, 0.07f, 0.12f, 1.f});
        Engine::Image& bar = Engine::CreatePanel(row, "ExpBar", RectTransform::At({0.5f, 0.5f}, {95.f, 0.f}, {130.f, 12.f}),
                                                 {0.35f, 0.75f, 1.f, 1.f});
        // As a horizontally filled image, the bar shows progress through its fill amount while its
        // rectangle stays fixed.
        bar.SetType(Engine::ImageType::Filled);
        bar.SetFillMethod(Engine::FillMethod::Horizontal);
        result.gearExpBar = &bar;
        result.primaryValue = &Label(row, "Primary", {210.f, 0.f}, {90.f, kRowHeight}, 22.f, Engine::TextAnchor::MiddleRight);
        // Appended in class order; each entry also carries its class in itemClassIdentifier.
        ui.gearResults.emplace_back(&result);
    }
    // A child of the panel rather than of the block, so tooltipAt is measured from the panel's
    // centre. It starts hidden.
    ui.tooltip = &BuildGearTooltip(panel, tooltipAt);
    ui.tooltip->object().SetActive(false);
    return ui;
}

}  // namespace Duskreach::Gear

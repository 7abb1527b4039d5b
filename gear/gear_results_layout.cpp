#include "gear/gear_results_layout.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "gear/gear_results_ui.h"

#include <string>

namespace Duskreach::Gear {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vec2;

constexpr float kRowWidth = 520.f;
constexpr float kRowHeight = 34.f;

Engine::Text& Label(Engine::Object& parent, std::string name, Vec2 at, Vec2 size, float fontSize,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft, Color colour = Color::White()) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               Engine::TextDef{.fontSize = fontSize, .color = colour, .alignment = alignment, .wrap = false});
}

}  // namespace

GearResultsUI& BuildGearResults(Engine::Object& panel, Vec2 top) {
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
        Engine::CreatePanel(row, "ExpBack", RectTransform::At({0.5f, 0.5f}, {95.f, 0.f}, {130.f, 12.f}), {0.08f, 0.07f, 0.12f, 1.f});
        Engine::Image& bar = Engine::CreatePanel(row, "ExpBar", RectTransform::At({0.5f, 0.5f}, {95.f, 0.f}, {130.f, 12.f}),
                                                 {0.35f, 0.75f, 1.f, 1.f});
        bar.SetType(Engine::ImageType::Filled);
        bar.SetFillMethod(Engine::FillMethod::Horizontal);
        result.gearExpBar = &bar;
        result.primaryValue = &Label(row, "Primary", {210.f, 0.f}, {90.f, kRowHeight}, 22.f, Engine::TextAnchor::MiddleRight);
        ui.gearResults.emplace_back(&result);
    }
    return ui;
}

}  // namespace Duskreach::Gear

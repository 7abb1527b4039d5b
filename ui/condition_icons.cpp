/*
 * Keeps a row of small tiles over each living enemy in step with its ConditionsDisplay. LateTick
 * goes through the living enemies and calls Paint, which has Dress build the row the first time
 * and afterwards repaints only when the display's version has changed. The built row is remembered
 * in a component on the display's own object, so no table of enemies is needed here. Tiles and
 * display slots are matched by index.
 */
#include "ui/condition_icons.h"

#include "combat/conditions_display.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

#include <array>
#include <cstdint>

namespace Duskreach::UI {

namespace {

using Combat::ConditionType;
using Engine::Color;

constexpr int kSortingOrder = 43;
// Over the health bar and its level text.
constexpr float kRowHeight = 0.5f;

// The look of one row, kept beside its display.
class ConditionRowLook : public Engine::Component {
public:
    // The display version painted last. It starts with all bits set so that version 0 does not
    // pass for painted.
    std::uint32_t painted = ~0u;
    // The three lists run in parallel: Dress adds one entry to each per tile, so Paint can use an
    // index checked against icons for the other two.
    std::vector<Engine::Handle<Engine::SpriteRenderer>> icons;
    std::vector<Engine::Handle<Engine::Object>> overlays;
    std::vector<Engine::Handle<Engine::WorldText>> stacks;
};

Color TileColour(ConditionType type) {
    switch (type) {
        case ConditionType::Freeze: return {0.55f, 0.85f, 1.f, 1.f};
        case ConditionType::Stun:
        case ConditionType::Paralysis: return {1.f, 0.9f, 0.3f, 1.f};
        case ConditionType::Burn: return {1.f, 0.45f, 0.1f, 1.f};
        case ConditionType::Poison:
        case ConditionType::Decay: return {0.5f, 0.85f, 0.2f, 1.f};
        case ConditionType::Bleed: return {0.8f, 0.05f, 0.1f, 1.f};
        case ConditionType::Slow:
        case ConditionType::Root: return {0.45f, 0.5f, 0.9f, 1.f};
        case ConditionType::MoveSpeedUp: return {0.4f, 1.f, 0.8f, 1.f};
        case ConditionType::StatBuff: return {0.3f, 0.9f, 0.35f, 1.f};
        case ConditionType::StatDebuff: return {0.9f, 0.25f, 0.3f, 1.f};
        case ConditionType::BraveMark: return {1.f, 0.7f, 0.9f, 1.f};
        default: return {0.8f, 0.8f, 0.8f, 1.f};
    }
}

// The plain tile for a slot that has no icon of its own. Stat changes are diamonds and the rest
// are boxes, so a buff and a debuff differ from each other only by colour.
Engine::Sprite Tile(ConditionType type) {
    const bool diamond = type == ConditionType::StatBuff || type == ConditionType::StatDebuff;
    return {.name = "ConditionTile",
            .shape = diamond ? Engine::Shape::Diamond : Engine::Shape::Box,
            .size = {ConditionIcons::kTile, ConditionIcons::kTile},
            .color = TileColour(type),
            .outlineColor = {0.f, 0.f, 0.f, 1.f},
            .outlineWidth = 0.015f};
}

// Runs once per display. The number of tiles is the number of slots at that moment; slots added
// later get none.
ConditionRowLook& Dress(Combat::ConditionsDisplay& display) {
    Engine::Object& row = display.object();
    Engine::World& world = row.world();
    auto& look = row.AddComponent<ConditionRowLook>();
    row.SetLocalPosition({0.f, kRowHeight, 0.f});
    const std::size_t n = display.conditionDisplayList.size();
    const float step = ConditionIcons::kTile * 1.15f;
    for (std::size_t i = 0; i < n; ++i) {
        Engine::Object& icon = world.CreateObject(ConditionIcons::kIconName, &row);
        // Centres the row: four tiles sit at -1.5, -0.5, 0.5 and 1.5 steps. The unsigned n - 1
        // cannot wrap here, as the loop body needs n to be at least 1.
        icon.SetLocalPosition({(static_cast<float>(i) - static_cast<float>(n - 1) / 2.f) * step, 0.f, 0.f});
        look.icons.emplace_back(&icon.AddComponent<Engine::SpriteRenderer>(
            Engine::SpriteRendererDef{.sprite = Tile(ConditionType::None), .sortingOrder = kSortingOrder}));
        // The fill darkens the tile from its lower edge.
        Engine::Object& overlay = world.CreateObject("Overlay", &icon);
        // Both the position and the pivot are on the tile's lower edge, so scaling y grows the
        // shade upwards. An overlay of 0.25 darkens the lowest quarter.
        overlay.SetLocalPosition({0.f, -ConditionIcons::kTile / 2.f, 0.f});
        overlay.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = "ConditionOverlay", .shape = Engine::Shape::Box,
                       .size = {ConditionIcons::kTile, ConditionIcons::kTile}, .pivot = {0.5f, 0.f},
                       .color = {0.f, 0.f, 0.f, 0.55f}},
            .sortingOrder = kSortingOrder + 1});
        look.overlays.emplace_back(&overlay);
        // Drawn at 45, over the shade at 44 and the tile at 43, so the count stays readable on a
        // darkened tile.
        Engine::Object& count = world.CreateObject("Stacks", &icon);
        count.SetLocalPosition({ConditionIcons::kTile * 0.35f, -ConditionIcons::kTile * 0.3f, 0.f});
        look.stacks.emplace_back(&count.AddComponent<Engine::WorldText>(
            Engine::WorldTextDef{.fontSize = 0.2f, .color = Color::White(), .outlineColor = {0.f, 0.f, 0.f, 1.f},
                                 .outlineWidth = 1.5f, .richText = false, .sortingOrder = kSortingOrder + 2}));
        icon.SetActive(false);
    }
    return look;
}

}  // namespace

void ConditionIcons::Paint(Combat::ConditionsDisplay& display) {
    auto* look = display.object().GetComponent<ConditionRowLook>();
    // With an unchanged version nothing is touched, so a change to the display shows up only if
    // its version moves too.
    if (look && look->painted == display.version()) return;
    if (!look) look = &Dress(display);
    look->painted = display.version();
    const auto& entries = display.activeConditions();
    // Bounded by both lists, since the slots may have become fewer than the tiles built for them.
    for (std::size_t i = 0; i < look->icons.size() && i < display.conditionDisplayList.size(); ++i) {
        const Combat::ConditionSlot& slot = display.conditionDisplayList[i];
        Engine::SpriteRenderer* icon = look->icons[i].get();
        if (!icon) continue;
        Engine::Object& tile = icon->object();
        if (tile.activeSelf() != slot.shown) tile.SetActive(slot.shown);
        if (!slot.shown) continue;
        // Entry i describes slot i, and the first half of its key is the type. A shown slot past
        // the last entry counts as None and gets the grey tile.
        const ConditionType type = i < entries.size() ? entries[i].first.first : ConditionType::None;
        icon->SetSprite(slot.conditionIcon ? *slot.conditionIcon : Tile(type));
        if (Engine::Object* overlay = look->overlays[i].get()) overlay->SetLocalScale({1.f, slot.overlay, 1.f});
        // The text is set only when it differs, which spares needless updates.
        if (Engine::WorldText* text = look->stacks[i].get(); text && text->text() != slot.conditionStacks)
            text->SetText(slot.conditionStacks);
    }
}

void ConditionIcons::LateTick() {
    for (Enemies::Enemy* enemy : Enemies::Enemy::AliveEnemies()) {
        if (!enemy) continue;
        // A display that is switched off is passed over and keeps its painted version, so once
        // back on it is repainted only if its version has moved.
        if (Combat::ConditionsDisplay* display = enemy->conditionsDisplay.get(); display && display->isActiveAndEnabled())
            Paint(*display);
    }
}

}  // namespace Duskreach::UI

/*
 * Builds two potion buttons under the HUD root and hands each PotionStore the widgets it draws
 * into: icon, shade, count and cooldown text. BuildPotionButtons sets the type on both stores
 * first, because BuildOne copies it into the click listener. A press raises the potion-used event
 * with that type and touches no store directly. Each store receives its potion definition last,
 * once its widgets are in place.
 */
#include "ui/potion_buttons.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "items/items.h"
#include "items/potion.h"
#include "items/potion_store.h"

#include <string>

namespace Duskreach::UI {

namespace {

using Engine::RectTransform;

constexpr float kSize = 96.f;
// Right of the blessing and gear rows (eight slots of 52 with gaps of 8, from 40), level with
// their top, so no slot is ever hidden behind a flask.
constexpr float kLeft = 40.f + 8.f * 60.f + 20.f;
// Measured from the top edge, since the buttons anchor and pivot at the top left; negative goes
// down.
constexpr float kTop = -240.f;

void BuildOne(Engine::Object& root, Items::PotionStore& store, const char* itemId, float x, const char* key) {
    Engine::World& world = root.world();
    const Items::PotionType type = store.potionType;
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.1f, 0.1f, 0.16f, 0.9f};
    Engine::Button& button = Engine::CreateButton(
        root, std::string("Potion") + key,
        {.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f}, .anchoredPosition = {x, kTop},
         .sizeDelta = {kSize, kSize}},
        "", style);
    // The type is captured by value, so the listener holds no reference to the store, and a later
    // change of potionType would not reach this button.
    button.onClick.AddListener([type] { Foundation::GameStaticEvents::InvokePotionUsedEvent(type); });
    Engine::Object& face = button.object();
    const Engine::Sprite flask{.name = "Flask", .shape = Engine::Shape::Circle, .size = {1.f, 1.f}, .color = Engine::Color::White()};
    Engine::Object& icon = world.CreateObject("Icon", &face);
    icon.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {kSize * 0.7f, kSize * 0.7f}));
    // Not a raycast target, like the shade below, so neither image takes a press meant for the
    // button they cover.
    store.potionIcon = &icon.AddComponent<Engine::Image>(Engine::ImageDef{.sprite = flask, .raycastTarget = false});
    Engine::Object& shade = world.CreateObject("Overlay", &face);
    shade.AddComponent<RectTransform>(RectTransform::Stretch());
    store.overlay = &shade.AddComponent<Engine::Image>(Engine::ImageDef{
        .color = {0.f, 0.f, 0.f, 0.65f}, .type = Engine::ImageType::Filled, .fillMethod = Engine::FillMethod::Vertical,
        .fillAmount = 1.f, .raycastTarget = false});
    store.potionCountText = &Engine::CreateLabel(face, "Count", RectTransform::At({1.f, 0.f}, {-22.f, 18.f}, {44.f, 32.f}),
                                                 {.text = "0", .fontSize = 26.f, .wrap = false});
    store.potionCooldownText = &Engine::CreateLabel(face, "Cooldown", RectTransform::Stretch(),
                                                    {.fontSize = 30.f, .color = {1.f, 0.9f, 0.5f, 1.f}, .wrap = false});
    Engine::CreateLabel(face, "Key", RectTransform::At({0.f, 1.f}, {16.f, -16.f}, {30.f, 30.f}),
                        {.text = key, .fontSize = 20.f, .color = {0.8f, 0.8f, 0.9f, 1.f}, .wrap = false});
    // The cast gives null both for an unknown id and for an item that is not a Potion. Either way
    // the error is logged, the store is given the null, and the button still exists.
    auto potion = std::dynamic_pointer_cast<const Items::Potion>(Items::Items::TryGetItem(itemId));
    if (!potion) Engine::Log::Error("The potion '{}' is missing from the item data; its button drinks nothing.", itemId);
    store.SetPotion(potion);
}

}  // namespace

void BuildPotionButtons(Engine::Object& hudRoot, Items::PotionStore& health, Items::PotionStore& mana) {
    health.potionType = Items::PotionType::HealthPotion;
    mana.potionType = Items::PotionType::ManaPotion;
    BuildOne(hudRoot, health, "HealthPotion", kLeft, "X");
    // One button width and a gap of 16 further right: 540 + 96 + 16 puts the mana button at 652.
    BuildOne(hudRoot, mana, "ManaPotion", kLeft + kSize + 16.f, "Y");
}

}  // namespace Duskreach::UI

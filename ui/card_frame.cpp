/*
 * Builds the shared skeleton of a card under a window and returns pointers to the parts the caller
 * fills in. The objects are created in the window's world, and CardFrame merely refers to them.
 */
#include "ui/card_frame.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"

namespace Duskreach::UI {

using Engine::RectTransform;

CardFrame BuildCardFrame(Engine::Object& window, const CardFrameDef& def) {
    CardFrame frame;
    Engine::Object& card = window.world().CreateObject(def.name + std::to_string(def.index), &window);
    frame.card = &card;
    // Index 1 sits in the centre: with the default gap of 460, indexes 0, 1 and 2 land at x -460,
    // 0 and 460.
    card.AddComponent<RectTransform>(
        RectTransform::At({0.5f, 0.5f}, {(static_cast<float>(def.index) - 1.f) * def.gap, -20.f}, def.size));
    card.AddComponent<Engine::CanvasGroup>();
    frame.background = &card.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.3f, 0.3f, 0.4f, 1.f}});
    // The border is taken off the whole size, so half of it shows on each side: 400 by 540 with a
    // border of 16 leaves 384 by 524, an 8 unit rim of the background.
    const Engine::Vec2 innerSize{def.size.x - def.border, def.size.y - def.border};
    // The inner panel, sparkles and icon take no raycasts, so they do not catch presses meant for
    // the card's own button.
    Engine::CreatePanel(card, "Inner", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, innerSize), def.inner).SetRaycastTarget(false);
    if (def.sparkleSize > 0.f) {
        frame.sparkles = &Engine::CreatePanel(card, "Sparkles",
                                              RectTransform::At({0.5f, 0.5f}, {0.f, def.iconY}, {def.sparkleSize, def.sparkleSize}),
                                              {1.f, 1.f, 1.f, 0.5f});
        // Created before the icon to lie behind it. With a sparkleSize of 0, frame.sparkles stays
        // null and callers must check it.
        frame.sparkles->SetRaycastTarget(false);
    }
    Engine::Object& iconObject = window.world().CreateObject("Icon", &card);
    iconObject.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, def.iconY}, {def.iconSize, def.iconSize}));
    frame.icon = &iconObject.AddComponent<Engine::Image>(Engine::ImageDef{.raycastTarget = false});
    frame.button = &card.AddComponent<Engine::Button>();
    return frame;
}

Engine::Text& CentredLabel(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize,
                        Engine::Color colour, bool wrap) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               Engine::TextDef{.text = "", .fontSize = fontSize, .color = colour, .wrap = wrap});
}

}  // namespace Duskreach::UI

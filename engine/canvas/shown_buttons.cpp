#include "engine/canvas/shown_buttons.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/components_below.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {
namespace {

std::string LabelOf(const Object& o, std::vector<Text*>& texts) {
    std::string label;
    texts.clear();
    AppendComponentsBelow(o, texts);
    for (const Text* t : texts) {
        if (t->text().empty()) continue;
        if (!label.empty()) label += ' ';
        label += t->text();
    }
    return label;
}

}  // namespace

std::vector<ShownButton> ShownButtons(World& world) {
    std::vector<ShownButton> shown;
    const EventSystem& events = world.GetService<EventSystem>();
    // Asked every frame by whoever reads the screen; the lists keep their room between calls.
    thread_local std::vector<Button*> buttons;
    thread_local std::vector<RaycastResult> hits;
    thread_local std::vector<Text*> texts;
    world.FindObjectsOfType(buttons);
    // Nothing moves while the buttons are looked at, so the canvases are gathered and laid out
    // once, by the batch, before any button's corners are read.
    const RaycastBatch batch(events);
    for (Button* button : buttons) {
        if (!button->IsInteractable()) continue;
        const auto* rect = Detail::FirstComponent<RectTransform>(button->object());
        Vec2 corners[4];
        if (!rect || !rect->GetScreenCorners(corners)) continue;
        const Vec2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
        events.RaycastAll(centre, hits);
        if (hits.empty()) continue;
        Object* owner = nullptr;
        FindPointerHandler(hits.front().object, kPointerClick, &owner);
        if (owner != &button->object()) continue;
        shown.push_back({button, LabelOf(button->object(), texts), centre});
    }
    return shown;
}

}  // namespace Duskreach::Engine

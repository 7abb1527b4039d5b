#include "engine/canvas/shown_buttons.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {
namespace {

std::string LabelOf(const Object& o) {
    std::string label;
    for (const Text* t : o.GetComponentsInChildren<Text>()) {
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
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (!button->IsInteractable()) continue;
        const auto* rect = button->object().GetComponent<RectTransform>();
        if (Canvas* canvas = rect ? rect->canvas() : nullptr) canvas->UpdateLayout();
        Vec2 corners[4];
        if (!rect || !rect->GetScreenCorners(corners)) continue;
        const Vec2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
        const std::vector<RaycastResult> hits = events.RaycastAll(centre);
        if (hits.empty()) continue;
        Object* owner = nullptr;
        FindPointerHandler(hits.front().object, kPointerClick, &owner);
        if (owner != &button->object()) continue;
        shown.push_back({button, LabelOf(button->object()), centre});
    }
    return shown;
}

}  // namespace Duskreach::Engine

/*
 * Builds the buttons, labels and groups of the bench windows. AddButton and AddLabel anchor at
 * {0.5, 0.5}, so their positions count from the parent's centre.
 */
#include "items/bench_widgets.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"

namespace Duskreach::Items::Bench {

using Engine::RectTransform;

std::string Ui(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }

Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          std::function<void()> press, Engine::Color colour) {
    Engine::WidgetStyle style;
    style.background = colour;
    style.fontSize = 24.f;
    Engine::Button& button = Engine::CreateButton(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size), std::move(label), style);
    // An empty function is not attached, because calling one on a press would throw.
    if (press) button.onClick.AddListener(std::move(press));
    return button;
}

Engine::Text& AddLabel(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize, std::string text) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               {.text = std::move(text), .fontSize = fontSize});
}

// The new object starts bare, so it gets its own stretched rectangle, which gives children a
// full-size area to be laid out in.
Engine::CanvasGroup& AddGroup(Engine::Object& parent, std::string name) {
    Engine::Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(RectTransform::Stretch());
    return o.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
}

// Finds the label by its object's name among the direct children only; one nested deeper is
// missed. Callers must be ready for null.
Engine::Text* LabelOf(Engine::Button& button) {
    for (Engine::Object* child : button.object().children())
        if (child->name() == "Label") return child->GetComponent<Engine::Text>();
    return nullptr;
}

}  // namespace Duskreach::Items::Bench

/*
 * Creates widgets as children of the parent it is given and returns a reference to the new
 * component, so a caller can adjust it further. Buttons and labels are placed by position and
 * size, squares by a full rect, and groups fill the parent. Names matter, since a button's label
 * is found again by its child's name.
 */
#include "foundation/shared/screen_builders.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"

namespace Duskreach::Foundation::ScreenBuild {

using Engine::RectTransform;

// The table name is spelled out here and matches Settings::uiStringsTableDb, so a rename has to
// change both.
std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

Engine::WidgetStyle Style(Engine::Color background, float fontSize) {
    Engine::WidgetStyle style;
    style.background = background;
    style.fontSize = fontSize;
    return style;
}

Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          const Engine::WidgetStyle& style, std::function<void()> press) {
    Engine::Button& button = Engine::CreateButton(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size), std::move(label), style);
    // An empty std::function throws when called, so it is not registered.
    if (press) button.onClick.AddListener(std::move(press));
    return button;
}

Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          std::function<void()> press, Engine::Color colour) {
    return AddButton(parent, std::move(name), at, size, std::move(label), Style(colour), std::move(press));
}

Engine::Text& Label(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize, std::string text,
                    Engine::TextAnchor alignment) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               {.text = std::move(text), .fontSize = fontSize, .alignment = alignment});
}

Engine::Image& Square(Engine::Object& parent, std::string name, const Engine::RectTransformDef& rect, Engine::Color color) {
    Engine::Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    return o.AddComponent<Engine::Image>(Engine::ImageDef{.color = color, .raycastTarget = false});
}

Engine::CanvasGroup& AddGroup(Engine::Object& parent, std::string name) {
    Engine::Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(RectTransform::Stretch());
    // All three values hold the group back: raising alpha alone would show it but leave it deaf to
    // input.
    return o.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
}

Engine::Text* LabelOf(Engine::Button& button) {
    // Only direct children are searched and the first one named "Label" decides, so renaming that
    // child makes this return null.
    for (Engine::Object* child : button.object().children())
        if (child->name() == "Label") return child->GetComponent<Engine::Text>();
    return nullptr;
}

}  // namespace Duskreach::Foundation::ScreenBuild

#pragma once
// Small builders the town's bench and shop windows share: buttons laid out from their parent's
// centre, labels, plain squares, faded groups, and presses that reach a component only while
// it lives.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Foundation::ScreenBuild {

// A text of the UI_Strings table.
std::string Ui(std::string_view key);
Engine::WidgetStyle Style(Engine::Color background, float fontSize = 24.f);

inline constexpr Engine::Color kBenchButton{0.26f, 0.24f, 0.36f, 1.f};

// A button centred on `at`; `press` may be empty.
Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          const Engine::WidgetStyle& style, std::function<void()> press);
Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          std::function<void()> press, Engine::Color colour = kBenchButton);
Engine::Text& Label(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize, std::string text = "",
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A plain image that lets clicks through.
Engine::Image& Square(Engine::Object& parent, std::string name, const Engine::RectTransformDef& rect, Engine::Color color);
// A stretched child with a group, hidden (alpha 0, no input) until its window shows it.
Engine::CanvasGroup& AddGroup(Engine::Object& parent, std::string name);
// The button's own label.
Engine::Text* LabelOf(Engine::Button& button);

// A press that runs `op` (a member function or a callable taking T&) while the component lives.
template <class T, class Op>
std::function<void()> Call(T& component, Op op) {
    Engine::Handle<T> self(&component);
    return [self, op] {
        if (T* s = self.get()) std::invoke(op, *s);
    };
}

}  // namespace Duskreach::Foundation::ScreenBuild

#pragma once
// Small builders shared by the blacksmith's and the binder's windows: buttons bound to a
// window's operation, labels and faded groups, all laid out from the window's centre.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <functional>
#include <string>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Items::Bench {

std::string Ui(const char* key);
Engine::Button& AddButton(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, std::string label,
                          std::function<void()> press, Engine::Color colour = {0.26f, 0.24f, 0.36f, 1.f});
Engine::Text& AddLabel(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize,
                       std::string text = "");
// A stretched child with a group, hidden (alpha 0, no input) until its window shows it.
Engine::CanvasGroup& AddGroup(Engine::Object& parent, std::string name);
// The button's own label.
Engine::Text* LabelOf(Engine::Button& button);

// A press that reaches the component only while it lives.
template <class T>
std::function<void()> Call(T& component, void (T::*op)()) {
    Engine::Handle<T> self(&component);
    return [self, op] {
        if (T* s = self.get()) (s->*op)();
    };
}

}  // namespace Duskreach::Items::Bench

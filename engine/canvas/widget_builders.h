#pragma once
// Ready-made widget trees with a plain look, for screens built from code: each returns the
// widget's main component; its object sits under parent.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"

#include <string>

namespace Duskreach::Engine {

class World;

struct WidgetStyle {
    Color background{0.20f, 0.20f, 0.26f, 1.f};
    Color accent{0.55f, 0.45f, 0.85f, 1.f};
    Color text = Color::White();
    float fontSize = 28.f;
    FontFace face = FontFace::Standard;
};

// A screen canvas scaled from a 1920x1080 design.
Canvas& CreateScreenCanvas(World& world, std::string name = "Canvas", int sortingOrder = 0,
                           const CanvasScalerDef& scaler = {});
Image& CreatePanel(Object& parent, std::string name, const RectTransformDef& rect, Color color);
Text& CreateLabel(Object& parent, std::string name, const RectTransformDef& rect, const TextDef& text);
Button& CreateButton(Object& parent, std::string name, const RectTransformDef& rect, std::string label,
                     const WidgetStyle& style = {});
Toggle& CreateToggle(Object& parent, std::string name, const RectTransformDef& rect, std::string label, bool isOn,
                     const WidgetStyle& style = {});
Slider& CreateSlider(Object& parent, std::string name, const RectTransformDef& rect, const SliderDef& def,
                     const WidgetStyle& style = {});
Dropdown& CreateDropdown(Object& parent, std::string name, const RectTransformDef& rect, const DropdownDef& def,
                         const WidgetStyle& style = {});
// The returned view's content() is where the rows go (it stacks them vertically).
ScrollRect& CreateScrollView(Object& parent, std::string name, const RectTransformDef& rect,
                             const WidgetStyle& style = {});

}  // namespace Duskreach::Engine

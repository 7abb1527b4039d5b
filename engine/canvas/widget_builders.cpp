/*
 * Builds widgets as small object trees: Child makes an object with its RectTransform, components
 * are added to it, and the parts are then wired to the main component through its setters. Sizes
 * taken from rect.sizeDelta.y have a fallback, since a rectangle stretched by its anchors can have
 * zero or less there.
 */
#include "engine/canvas/widget_builders.h"

#include "engine/canvas/layout_group.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

namespace {
Object& Child(Object& parent, std::string name, const RectTransformDef& rect) {
    Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    return o;
}

RectTransformDef Inset(float left, float right, float bottom, float top) {
    RectTransformDef d = RectTransform::Stretch();
    // With the anchors at the parent's edges, sizeDelta is the difference from the parent's size,
    // and the offset shifts what is left. Inset(16, 44, 0, 0) gives a width change of -60 and a
    // shift of -14: 30 off each side, then 14 to the left, leaves gaps of 16 and 44.
    d.sizeDelta = {-(left + right), -(bottom + top)};
    d.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return d;
}
}  // namespace

Canvas& CreateScreenCanvas(World& world, std::string name, int sortingOrder, const CanvasScalerDef& scaler) {
    Object& o = world.CreateObject(std::move(name));
    o.AddComponent<CanvasScaler>(scaler);
    return o.AddComponent<Canvas>(CanvasDef{.sortingOrder = sortingOrder});
}

Image& CreatePanel(Object& parent, std::string name, const RectTransformDef& rect, Color color) {
    return Child(parent, std::move(name), rect).AddComponent<Image>(ImageDef{.color = color});
}

Text& CreateLabel(Object& parent, std::string name, const RectTransformDef& rect, const TextDef& text) {
    return Child(parent, std::move(name), rect).AddComponent<Text>(text);
}

Button& CreateButton(Object& parent, std::string name, const RectTransformDef& rect, std::string label,
                     const WidgetStyle& style) {
    Object& o = Child(parent, std::move(name), rect);
    o.AddComponent<Image>(ImageDef{.color = style.background});
    Button& b = o.AddComponent<Button>();
    // TextDef leaves raycastTarget off, so the label does not take the click from the image
    // beneath it. Wrap and shrinkToFit stay on: a long label breaks into lines, then shrinks
    // towards half its size.
    CreateLabel(o, "Label", RectTransform::Stretch(),
                TextDef{.text = std::move(label), .face = style.face, .fontSize = style.fontSize, .color = style.text});
    return b;
}

Toggle& CreateToggle(Object& parent, std::string name, const RectTransformDef& rect, std::string label, bool isOn,
                     const WidgetStyle& style) {
    Object& o = Child(parent, std::move(name), rect);
    o.AddComponent<Image>(ImageDef{.color = Color::Clear()});  // the whole row takes the click
    Toggle& t = o.AddComponent<Toggle>(isOn);
    // A row 40 high gets a 40 by 40 box centred 20 from the left edge, a checkmark inset by 8 on
    // each side, so 24 across, and a label that starts at 52, 12 past the box.
    float box = rect.sizeDelta.y > 0.f ? rect.sizeDelta.y : 32.f;
    Image& background = CreatePanel(o, "Background", RectTransform::At({0.f, 0.5f}, {box * 0.5f, 0.f}, {box, box}),
                                    style.background);
    // The row's own image is clear, so the visible box is named as the target graphic.
    t.SetTargetGraphic(&background);
    Image& check = CreatePanel(background.object(), "Checkmark", Inset(box * 0.2f, box * 0.2f, box * 0.2f, box * 0.2f),
                               style.accent);
    t.SetGraphic(&check);
    CreateLabel(o, "Label", Inset(box + 12.f, 0.f, 0.f, 0.f),
                TextDef{.text = std::move(label), .face = style.face, .fontSize = style.fontSize, .color = style.text,
                        .alignment = TextAnchor::MiddleLeft});
    return t;
}

Slider& CreateSlider(Object& parent, std::string name, const RectTransformDef& rect, const SliderDef& def,
                     const WidgetStyle& style) {
    Object& o = Child(parent, std::move(name), rect);
    o.AddComponent<Image>(ImageDef{.color = style.background});
    Slider& s = o.AddComponent<Slider>(def);
    // The area keeps its full size while the fill's anchors move inside it. Slider measures the
    // pointer against the fill's parent, so putting the fill under an object of another size would
    // change what a press means.
    Object& area = Child(o, "Fill Area", RectTransform::Stretch());
    Image& fill = CreatePanel(area, "Fill", RectTransform::Stretch(), style.accent);
    fill.SetRaycastTarget(false);
    Object& handleArea = Child(o, "Handle Slide Area", RectTransform::Stretch());
    float h = rect.sizeDelta.y > 0.f ? rect.sizeDelta.y : 24.f;
    Image& handle = CreatePanel(handleArea, "Handle", RectTransformDef{.sizeDelta = {h * 0.6f, h * 1.4f}}, style.text);
    // Each of these two calls places its part at once, so the starting value in def shows without
    // a later set.
    s.SetFillRect(fill.object().GetComponent<RectTransform>());
    s.SetHandleRect(handle.object().GetComponent<RectTransform>());
    s.SetTargetGraphic(&handle);
    return s;
}

Dropdown& CreateDropdown(Object& parent, std::string name, const RectTransformDef& rect, const DropdownDef& def,
                         const WidgetStyle& style) {
    Object& o = Child(parent, std::move(name), rect);
    o.AddComponent<Image>(ImageDef{.color = style.background});
    Dropdown& d = o.AddComponent<Dropdown>(def);
    Text& caption = CreateLabel(o, "Label", Inset(16.f, 44.f, 0.f, 0.f),
                                TextDef{.text = {}, .face = style.face, .fontSize = def.fontSize, .color = style.text,
                                        .alignment = TextAnchor::MiddleLeft, .wrap = false});
    // Centred 22 from the right edge and 32 wide, the arrow covers 6 to 38 from it, clear of the
    // caption, which ends at 44.
    CreateLabel(o, "Arrow", RectTransform::At({1.f, 0.5f}, {-22.f, 0.f}, {32.f, 32.f}),
                TextDef{.text = "▼", .face = style.face, .fontSize = def.fontSize * 0.7f, .color = style.text});
    d.SetCaptionText(&caption);
    return d;
}

ScrollRect& CreateScrollView(Object& parent, std::string name, const RectTransformDef& rect, const WidgetStyle& style) {
    Object& o = Child(parent, std::move(name), rect);
    o.AddComponent<Image>(ImageDef{.color = style.background});
    o.AddComponent<RectMask>();
    ScrollRect& view = o.AddComponent<ScrollRect>();
    // The rows' layout lives on a child, so the content can move while the mask and background
    // stay put.
    Object& content = Child(o, "Content", RectTransformDef{.sizeDelta = {0.f, 0.f}});
    content.AddComponent<LayoutGroup>(LayoutGroupDef{.axis = LayoutAxis::Vertical, .spacing = 4.f, .fitContent = true});
    view.SetContent(content.GetComponent<RectTransform>());
    return view;
}

}  // namespace Duskreach::Engine

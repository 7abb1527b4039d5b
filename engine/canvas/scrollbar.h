#pragma once
// A scrollbar: a value 0..1 and a handle whose share of the track is size. Dragging the handle
// or pressing the track moves it; onValueChanged runs on every change, also by code.
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

namespace Duskreach::Engine {

enum class ScrollbarDirection { LeftToRight, BottomToTop, TopToBottom };

struct ScrollbarDef {
    float value = 0.f;
    float size = 0.2f;
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
};

class Scrollbar : public Cloneable<Scrollbar, Selectable> {
public:
    explicit Scrollbar(const ScrollbarDef& def = {});
    Scrollbar(const Scrollbar& o) : Cloneable(o), def_(o.def_) {}

    float value() const { return def_.value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return def_.size; }
    void SetSize(float s);
    void SetHandleRect(RectTransform* handle);

    UiEvent<float> onValueChanged;

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    ScrollbarDef def_;
    Handle<RectTransform> handle_;
};

}  // namespace Duskreach::Engine

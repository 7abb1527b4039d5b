#pragma once
// A slider between a minimum and a maximum: pressing or dragging along it sets the value;
// the fill and the handle follow. onValueChanged runs on every change of value, also when it
// is set by code, and not when a set leaves it as it was.
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

namespace Duskreach::Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDef {
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
};

class Slider : public Cloneable<Slider, Selectable> {
public:
    explicit Slider(const SliderDef& def = {});
    Slider(const Slider& o) : Cloneable(o), def_(o.def_) {}

    float value() const { return def_.value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    float minValue() const { return def_.minValue; }
    void SetMinValue(float v);
    float maxValue() const { return def_.maxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return def_.wholeNumbers; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return def_.direction; }

    // The fill stretches from the start to the value; the handle sits at the value.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    UiEvent<float> onValueChanged;

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    SliderDef def_;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
};

}  // namespace Duskreach::Engine

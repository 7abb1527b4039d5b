/*
 * Turns a press or drag into a value, and the value into anchors for the fill and the handle. A
 * pointer position becomes a fraction of the track, SetNormalizedValue maps it into the range, and
 * Set clamps, stores, moves the visuals and then notifies. The setters for the limits and for
 * whole numbers also go through Set, so the stored value is brought under the new rules and
 * listeners hear of it if it moved.
 */
#include "engine/canvas/slider.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

Slider::Slider(const SliderDef& def) : def_(def) {
    // std::clamp needs a low bound no greater than the high one, so reversed limits are swapped
    // before the first Clamp.
    if (def_.maxValue < def_.minValue) std::swap(def_.minValue, def_.maxValue);
    def_.value = Clamp(def_.value);
}

float Slider::Clamp(float v) const {
    // NaN would pass through std::clamp and never equal the stored value, so Set would notify on
    // every call; the minimum stands in for it.
    if (std::isnan(v)) v = def_.minValue;
    v = std::clamp(v, def_.minValue, def_.maxValue);
    return def_.wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == def_.value) return;
    // Stored and shown before the event, so a listener that reads the slider sees the new value.
    def_.value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    float span = def_.maxValue - def_.minValue;
    return span > 0.f ? (def_.value - def_.minValue) / span : 0.f;
}

void Slider::SetNormalizedValue(float t) { SetValue(def_.minValue + (def_.maxValue - def_.minValue) * t); }

void Slider::SetMinValue(float v) {
    def_.minValue = v;
    if (def_.maxValue < v) def_.maxValue = v;
    Set(def_.value, true);
    // Set returns early if the value stays put, yet its fraction may change: 5 in 0 to 10 is 0.5,
    // but 1/6 once the minimum is 4.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    def_.maxValue = v;
    if (def_.minValue > v) def_.minValue = v;
    Set(def_.value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    def_.wholeNumbers = v;
    Set(def_.value, true);
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = def_.direction == SliderDirection::RightToLeft || def_.direction == SliderDirection::TopToBottom;
    int axis = def_.direction == SliderDirection::LeftToRight || def_.direction == SliderDirection::RightToLeft ? 0 : 1;
    if (RectTransform* f = fill_.get()) {
        Vec2 lo{0.f, 0.f}, hi{1.f, 1.f};
        // At t = 0.25 a right-to-left fill spans 0.75 to 1 of its parent, and both handle anchors
        // on that axis sit at 0.75.
        if (reverse)
            (axis == 0 ? lo.x : lo.y) = 1.f - t;
        else
            (axis == 0 ? hi.x : hi.y) = t;
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (RectTransform* h = handle_.get()) {
        float at = reverse ? 1.f - t : t;
        Vec2 lo{0.f, 0.f}, hi{1.f, 1.f};
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectFrame f;
    // The fill's parent is the area the value spans; the slider's own rectangle otherwise.
    const Object* area = fill_ && fill_->object().parent() ? fill_->object().parent() : &object();
    if (!ResolveFrame(*area, f) || f.rect.width <= 0.f || f.rect.height <= 0.f) return;
    // Back into the area's own space, whose origin need not be zero: with x -100 and width 200, a
    // local x of 50 gives 0.75.
    Vec2 local = f.toPixels.Inverse().Apply(ScreenToPixels(screen, object().world().GetService<RenderService>().screenSize()));
    float t;
    switch (def_.direction) {
        case SliderDirection::LeftToRight: t = (local.x - f.rect.x) / f.rect.width; break;
        case SliderDirection::RightToLeft: t = 1.f - (local.x - f.rect.x) / f.rect.width; break;
        case SliderDirection::BottomToTop: t = (local.y - f.rect.y) / f.rect.height; break;
        default: t = 1.f - (local.y - f.rect.y) / f.rect.height; break;
    }
    SetNormalizedValue(std::clamp(t, 0.f, 1.f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace Duskreach::Engine

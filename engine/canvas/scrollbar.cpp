/*
 * Converts a value and a handle size, both 0 to 1, into anchors for the handle, and a pointer
 * position back into a value. UpdateVisuals does the first and SetFromPointer reverses it. Later
 * changes of the value, by pointer or by code, pass through Set, which clamps, moves the handle
 * and then notifies, and does nothing when the value is unchanged.
 */
#include "engine/canvas/scrollbar.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

Scrollbar::Scrollbar(const ScrollbarDef& def) : def_(def) {
    def_.value = std::clamp(def_.value, 0.f, 1.f);
    def_.size = std::clamp(def_.size, 0.f, 1.f);
}

void Scrollbar::Set(float v, bool notify) {
    // std::clamp lets NaN through, and as NaN equals nothing, the test for an unchanged value
    // would then never stop a call.
    if (std::isnan(v)) v = 0.f;
    v = std::clamp(v, 0.f, 1.f);
    if (v == def_.value) return;
    def_.value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s) {
    def_.size = std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.get();
    if (!h) return;
    // The handle travels only over the part of the track it does not cover: value 0.5 and size 0.2
    // give start 0.4, so it spans 0.4 to 0.6.
    float start = def_.value * (1.f - def_.size);
    Vec2 lo{0.f, 0.f}, hi{1.f, 1.f};
    switch (def_.direction) {
        case ScrollbarDirection::LeftToRight: lo.x = start; hi.x = start + def_.size; break;
        case ScrollbarDirection::BottomToTop: lo.y = start; hi.y = start + def_.size; break;
        case ScrollbarDirection::TopToBottom: lo.y = 1.f - start - def_.size; hi.y = 1.f - start; break;
    }
    h->SetAnchorMin(lo);
    h->SetAnchorMax(hi);
}

void Scrollbar::SetFromPointer(Vec2 screen) {
    RectFrame f;
    if (!ResolveFrame(object(), f)) return;
    Vec2 local = f.toPixels.Inverse().Apply(ScreenToPixels(screen, object().world().GetService<RenderService>().screenSize()));
    float free = 1.f - def_.size;
    // A handle that fills the track has nowhere to go, and the divisions below need a free share
    // above zero.
    if (free <= 0.f) return;
    float t;
    // Taking off half the size centres the handle on the pointer: a press at 0.7 of the track with
    // size 0.2 gives (0.7 - 0.1) / 0.8 = 0.75. Presses near the ends fall outside 0 to 1 and are
    // clamped by Set.
    if (def_.direction == ScrollbarDirection::LeftToRight)
        t = ((local.x - f.rect.x) / f.rect.width - def_.size * 0.5f) / free;
    else if (def_.direction == ScrollbarDirection::BottomToTop)
        t = ((local.y - f.rect.y) / f.rect.height - def_.size * 0.5f) / free;
    else
        t = (1.f - (local.y - f.rect.y) / f.rect.height - def_.size * 0.5f) / free;
    SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace Duskreach::Engine

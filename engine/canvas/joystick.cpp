/*
 * Turns pointer positions into a stick value no longer than 1 and a matching handle offset. Follow
 * ignores moves until a press has set held_, and Release brings both the value and the handle back
 * to zero.
 */
#include "engine/canvas/joystick.h"

#include "engine/core/object.h"

#include <algorithm>

namespace Duskreach::Engine {

void Joystick::OnPointerDown(PointerEventData& e) {
    held_ = true;
    Follow(e.position);
}

void Joystick::Follow(Vec2 screen) {
    if (!held_) return;
    RectTransform* rt = object().GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    Rect r = rt->rect();
    Vec2 center = r.center();
    float radius = std::max(1e-3f, std::min(r.width, r.height) * 0.5f);
    Vec2 v = (local - center) / radius;
    float m = v.Magnitude();
    if (m > 1.f) v = v / m;
    // The dead zone blanks only the value: with m = 0.05 and the default 0.1, listeners get zero
    // while the handle still shows the small offset.
    Set(m < def_.deadZone ? Vec2{} : v);
    if (RectTransform* h = handle_.get()) h->SetAnchoredPosition(v * (radius * def_.handleRange));
}

void Joystick::Release() {
    held_ = false;
    Set({});
    if (RectTransform* h = handle_.get()) h->SetAnchoredPosition({});
}

void Joystick::Set(Vec2 v) {
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

}  // namespace Duskreach::Engine

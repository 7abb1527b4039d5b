/*
 * Turns pointer events into a press, a drag value and a release. Presses and moves update the
 * state before raising their events, so listeners can read it.
 */
#include "ui/touch_button.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"

#include <algorithm>

namespace Duskreach::UI {

void TouchButton::OnPointerDown(Engine::PointerEventData& e) {
    held_ = true;
    pointer_ = e.position;
    value_ = {};
    onDown.Invoke();
}

void TouchButton::Follow(Engine::Vec2 screen) {
    if (!held_) return;
    pointer_ = screen;
    const Engine::RectTransform* rt = object().GetComponent<Engine::RectTransform>();
    Engine::Vec2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    const Engine::Rect r = rt->rect();
    // Half the shorter side is full deflection: on a 200 by 100 button, 30 units right of the
    // centre gives 0.6 and 80 gives 1.
    const float radius = std::max(1e-3f, std::min(r.width, r.height) * 0.5f);
    Engine::Vec2 v = (local - r.center()) / radius;
    if (const float m = v.Magnitude(); m > 1.f) v = v / m;
    value_ = v;
    onValue.Invoke(v);
    onDrag.Invoke();
}

void TouchButton::Release(Engine::PointerEventData& e) {
    // A drag's end and the pointer's release both come; the button lets go once.
    if (!held_) return;
    pointer_ = e.position;
    held_ = false;
    // Raised before the value is cleared, so a listener can still read the last drag.
    onUp.Invoke();
    value_ = {};
}

void TouchButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    value_ = {};
    onUp.Invoke();
}

}  // namespace Duskreach::UI

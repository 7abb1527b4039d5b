/*
 * Collects press and hover flags from pointer events and turns them into one tint on the target
 * graphic. The handlers only store state; LateTick picks the colour, so several changes before it
 * show as a single result.
 */
#include "engine/canvas/selectable.h"

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"

namespace Duskreach::Engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupStateOf(object()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    return object().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button == PointerButton::Left) pressed_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnDisable() {
    // A widget disabled in mid-press comes back unpressed; focused_ is kept, as only SetFocused
    // changes it.
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic()) g->SetTransitionTint(Color::White());
}

void Selectable::LateTick() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // The first match wins: a press is recorded even when the widget is not interactable, but the
    // disabled tint hides it.
    Color tint = !IsInteractable()      ? colors_.disabled
                 : pressed_             ? colors_.pressed
                 : hovered_ || focused_ ? colors_.highlighted
                                        : colors_.normal;
    g->SetTransitionTint(tint);
}

}  // namespace Duskreach::Engine

/*
 * Passes left clicks on an interactable button to onClick, ignoring others.
 */
#include "engine/canvas/button.h"

namespace Duskreach::Engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Duskreach::Engine

#pragma once
// A button: onClick runs when a press and a release land on it while it is interactable.
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

namespace Duskreach::Engine {

class Button : public Cloneable<Button, Selectable> {
public:
    Button() = default;
    Button(const Button&) = default;

    UiEvent<> onClick;

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Duskreach::Engine

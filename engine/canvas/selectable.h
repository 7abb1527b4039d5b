#pragma once
// The base of widgets a pointer can use: interactable (and allowed by its canvas groups),
// and a colour tint on its target graphic for the hovered, pressed and disabled states.
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer_events.h"
#include "engine/core/component.h"

namespace Duskreach::Engine {

struct SelectableColors {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, enabled, and every canvas group above allows it.
    bool IsInteractable() const;
    // The graphic that shows the state; the first graphic on the object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    SelectableColors& colors() { return colors_; }
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // Set by the focus navigator while the keyboard or gamepad points at this widget; it shows
    // the highlighted tint as a hover does.
    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerEnter | kPointerExit; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o) : Component(), interactable_(o.interactable_), colors_(o.colors_) {}
    void LateTick() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    SelectableColors colors_;
    Handle<Graphic> target_;
    bool pressed_ = false;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace Duskreach::Engine

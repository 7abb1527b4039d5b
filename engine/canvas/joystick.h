#pragma once
// An on-screen stick: pressing inside it and moving gives a value in the unit circle (x right,
// y up), zero inside the dead zone and on release. The handle follows the pointer.
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/component.h"

namespace Duskreach::Engine {

struct JoystickDef {
    float deadZone = 0.1f;     // share of the radius
    float handleRange = 1.f;   // how far the handle travels, as a share of the radius
};

class Joystick : public Component, public PointerHandler {
public:
    explicit Joystick(const JoystickDef& def = {}) : def_(def) {}

    Vec2 value() const { return value_; }
    bool isHeld() const { return held_; }
    void SetHandle(RectTransform* handle) { handle_ = handle; }

    UiEvent<Vec2> onValueChanged;

    unsigned pointerEvents() const override { return kPointerDown | kPointerHold | kPointerUp | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerHold(PointerEventData& e) override { Follow(e.position); }
    void OnDrag(PointerEventData& e) override { Follow(e.position); }
    void OnPointerUp(PointerEventData&) override { Release(); }
    void OnEndDrag(PointerEventData&) override { Release(); }

protected:
    void OnDisable() override { Release(); }

private:
    void Follow(Vec2 screen);
    void Release();
    void Set(Vec2 v);

    JoystickDef def_;
    Handle<RectTransform> handle_;
    Vec2 value_{};
    bool held_ = false;
};

}  // namespace Duskreach::Engine

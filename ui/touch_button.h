#pragma once
// An on-screen button that is also a small stick: it reports the press, the release, and while
// held the pointer's offset from its centre as a value in the unit circle (x right, y up).
// The skill, dash and attack buttons of the touch controls are made of it.
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::UI {

class TouchButton : public Engine::Component, public Engine::PointerHandler {
public:
    Engine::UiEvent<> onDown;
    Engine::UiEvent<> onUp;
    // The drag value, then the drag itself, on each move while held.
    Engine::UiEvent<Engine::Vec2> onValue;
    Engine::UiEvent<> onDrag;

    bool isHeld() const { return held_; }
    Engine::Vec2 value() const { return value_; }
    // The screen point of the last press or move.
    Engine::Vec2 pointer() const { return pointer_; }

    unsigned pointerEvents() const override {
        return Engine::kPointerDown | Engine::kPointerUp | Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag;
    }
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override { Release(e); }
    void OnBeginDrag(Engine::PointerEventData& e) override { Follow(e.position); }
    void OnDrag(Engine::PointerEventData& e) override { Follow(e.position); }
    void OnEndDrag(Engine::PointerEventData& e) override { Release(e); }

protected:
    void OnDisable() override;

private:
    void Follow(Engine::Vec2 screen);
    void Release(Engine::PointerEventData& e);

    Engine::Vec2 value_{};
    Engine::Vec2 pointer_{};
    bool held_ = false;
};

}  // namespace Duskreach::UI

#pragma once
// A chart that is bigger than its window: mouse drag and wheel, a two-finger pinch, the
// gamepad's right stick and triggers and the - and = keys move and scale its content. The zoom
// stays between the scale at which the content just covers the window and 1.25, and the content
// glides to where it was sent without leaving an empty border (less the tolerance). A press on
// the view itself, not on one of its buttons, is a press on empty space.
#include "engine/canvas/pointer_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class RectTransform;
}

namespace Duskreach::Foundation {

class PanZoomView : public Engine::Component, public Engine::PointerHandler {
public:
    static constexpr float kMaxZoom = 1.25f;

    // The visible window, and the content that moves inside it.
    Engine::Handle<Engine::RectTransform> mask, content;
    float toleranceSpace = 40.f;
    float dragSpeed = 1.f;
    float smoothStep = 0.2f;
    float stickSpeed = 900.f;  // canvas units a second at full tilt

    // Shows content at scale 1 on the origin; the zoom range follows its size.
    void Reset();
    void Zoom(float delta);
    // Moves the target by delta canvas units, clamped, and glides there.
    void Pan(Engine::Vec2 delta);
    void MoveTo(Engine::Vec2 target);

    // Zooming out stops where the content just covers the window.
    static float MinZoom(Engine::Vec2 visible, Engine::Vec2 content);
    // The target kept inside the range that leaves no empty border (less the tolerance).
    static Engine::Vec2 ClampTarget(Engine::Vec2 target, Engine::Vec2 visible, Engine::Vec2 content, float scale, float tolerance);

    float minZoom() const { return minZoom_; }
    float scale() const;
    Engine::Vec2 position() const;
    Engine::Vec2 target() const { return target_; }
    bool gliding() const { return move_.alive(); }

    unsigned pointerEvents() const override { return Engine::kPointerDown | Engine::kDrag | Engine::kEndDrag | Engine::kScroll; }
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnScroll(Engine::PointerEventData& e) override;

protected:
    void Tick() override;

private:
    static Engine::Routine Glide(Engine::Handle<PanZoomView> self);

    Engine::Vec2 initialTouch_{}, initialContent_{}, target_{};
    float minZoom_ = 1.f;
    Engine::RoutineHandle move_;
};

}  // namespace Duskreach::Foundation

/*
 * Turns pointer, touch, gamepad and key input into a clamped target position and a scale for the
 * content. Each movement goes through MoveTo, which clamps the target and restarts one glide; Zoom
 * applies its scale at once and then calls MoveTo to clamp again. Reset measures the window and
 * content to set the lower zoom limit, so it has to run again when either size changes.
 */
#include "foundation/shared/pan_zoom_view.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Foundation {

using Engine::Vec2;

// The larger ratio wins so that both axes stay covered: a window of 800 by 600 over content of
// 2000 by 1000 gives max(0.4, 0.6) = 0.6. Content without area gives 1, which avoids dividing by
// zero.
float PanZoomView::MinZoom(Vec2 visible, Vec2 content) {
    if (content.x <= 0.f || content.y <= 0.f) return 1.f;
    return std::max(visible.x / content.x, visible.y / content.y);
}

// Half the size difference is the travel each way from the centre. With a window 800 wide, content
// 2000 wide, scale 1 and tolerance 40, x stays within (1200 - 40) / 2 = 580 either side of 0.
Vec2 PanZoomView::ClampTarget(Vec2 target, Vec2 visible, Vec2 content, float scale, float tolerance) {
    const float rangeX = std::max(0.f, (std::abs(visible.x - content.x * scale) - tolerance) / 2.f);
    const float rangeY = std::max(0.f, (std::abs(visible.y - content.y * scale) - tolerance) / 2.f);
    return {std::clamp(target.x, -rangeX, rangeX), std::clamp(target.y, -rangeY, rangeY)};
}

void PanZoomView::Reset() {
    // The old glide must stop first, or it would go on moving the content after the reset.
    move_.Kill();
    target_ = {0.f, 0.f};
    Engine::RectTransform* rect = content.get();
    if (!rect) return;
    rect->SetLocalScale({1.f, 1.f});
    rect->SetAnchoredPosition({0.f, 0.f});
    const Engine::RectTransform* window = mask.get();
    minZoom_ = window ? MinZoom(window->sizeDelta(), rect->sizeDelta()) : 1.f;
}

float PanZoomView::scale() const {
    const Engine::RectTransform* rect = content.get();
    return rect ? rect->localScale().x : 1.f;
}

Vec2 PanZoomView::position() const {
    const Engine::RectTransform* rect = content.get();
    return rect ? rect->anchoredPosition() : Vec2{};
}

void PanZoomView::MoveTo(Vec2 to) {
    const Engine::RectTransform* window = mask.get();
    const Engine::RectTransform* rect = content.get();
    if (!rect) return;
    target_ = window ? ClampTarget(to, window->sizeDelta(), rect->sizeDelta(), scale(), toleranceSpace) : to;
    move_.Kill();
    move_ = Engine::Routines::Start(*this, Glide(this), {.segment = Engine::RoutineSegment::Unscaled});
}

// Adds to the target, not the current position, so pans made during a glide add up.
void PanZoomView::Pan(Vec2 delta) { MoveTo({target_.x + delta.x, target_.y + delta.y}); }

// Covers the fraction smoothStep of the remaining distance each frame: at 0.2, a gap of 100 units
// becomes 80, then 64. The handle is resolved again after each wait because the view may be gone
// by then.
Engine::Routine PanZoomView::Glide(Engine::Handle<PanZoomView> self) {
    const auto far = [](Vec2 p, Vec2 t) { return (t.x - p.x) * (t.x - p.x) + (t.y - p.y) * (t.y - p.y) > 0.01f; };
    while (PanZoomView* v = self.get()) {
        Engine::RectTransform* rect = v->content.get();
        if (!rect) co_return;
        const Vec2 p = rect->anchoredPosition();
        if (!far(p, v->target_)) break;
        const float k = std::clamp(v->smoothStep, 0.f, 1.f);
        const Vec2 next{p.x + (v->target_.x - p.x) * k, p.y + (v->target_.y - p.y) * k};
        rect->SetAnchoredPosition(next);
        // Within a tenth of a unit the glide snaps at once.
        if (!far(next, v->target_)) break;
        co_await Engine::NextFrame();
    }
    if (PanZoomView* v = self.get())
        if (Engine::RectTransform* rect = v->content.get()) rect->SetAnchoredPosition(v->target_);
}

// The new scale is set before MoveTo, which reads it back through scale() for the clamp. A
// non-finite delta is dropped, as clamping can't repair a NaN.
void PanZoomView::Zoom(float delta) {
    Engine::RectTransform* rect = content.get();
    if (!rect || !std::isfinite(delta)) return;
    const float s = std::clamp(scale() + delta, minZoom_, kMaxZoom);
    rect->SetLocalScale({s, s});
    // A smaller content has less room to move in.
    MoveTo(target_);
}

void PanZoomView::OnPointerDown(Engine::PointerEventData& e) {
    // The press reached the view itself, not a node or a panel: it is on empty space.
    GameStaticEvents::InvokePointDownEmptyEvent(e.position);
    initialTouch_ = e.position;
    initialContent_ = position();
}

void PanZoomView::OnDrag(Engine::PointerEventData& e) {
    GameStaticEvents::InvokeCanvasDraggingEvent(true);
    // Measured from the press, not the last event, so clamping during the drag leaves no
    // accumulated offset.
    MoveTo({initialContent_.x + (e.position.x - initialTouch_.x) * dragSpeed, initialContent_.y + (e.position.y - initialTouch_.y) * dragSpeed});
}

void PanZoomView::OnEndDrag(Engine::PointerEventData&) { GameStaticEvents::InvokeCanvasDraggingEvent(false); }

void PanZoomView::OnScroll(Engine::PointerEventData& e) { Zoom(e.scrollDelta.y * smoothStep); }

void PanZoomView::Tick() {
    if (!content) return;
    const Engine::InputService& input = object().world().GetService<Engine::InputService>();
    const float dt = Engine::Time::unscaledDeltaTime();
    if (input.touchCount() == 2) {
        const Engine::Touch a = input.GetTouch(0), b = input.GetTouch(1);
        const auto distance = [](Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
        // Subtracting each finger's delta recovers its earlier position. A spread from 200 to 260
        // at dt 1/60 and smoothStep 0.2 zooms by 0.2 * 60 / 60 = 0.2.
        const float previous = distance({a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y},
                                        {b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y});
        const float current = distance(a.position, b.position);
        if (current != previous) Zoom(smoothStep * (current - previous) * dt);
    }
    const Vec2 stick = input.ReadControl(Engine::DeviceKind::Gamepad, "rightStick");
    // The content moves against the stick, so the view travels with it. Once either axis passes
    // 0.2, both are used.
    if (std::abs(stick.x) > 0.2f || std::abs(stick.y) > 0.2f) Pan({-stick.x * stickSpeed * dt, -stick.y * stickSpeed * dt});
    const float zoomIn = input.ReadControl(Engine::DeviceKind::Gamepad, "rightTrigger").x + (input.GetKey("equals") ? 1.f : 0.f);
    const float zoomOut = input.ReadControl(Engine::DeviceKind::Gamepad, "leftTrigger").x + (input.GetKey("minus") ? 1.f : 0.f);
    if (zoomIn - zoomOut != 0.f) Zoom((zoomIn - zoomOut) * dt);
}

}  // namespace Duskreach::Foundation

#pragma once
// Pointer events on interface elements. A component takes them by also deriving from
// PointerHandler and saying which kinds it handles; an event goes to the first handler of its
// kind on the element under the pointer or its parents.
#include "engine/core/math.h"

namespace Duskreach::Engine {

class Object;

enum PointerEventKind : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
    kScroll = 1u << 6,
    kPointerHold = 1u << 7,   // every frame while pressed and not dragging
    kPointerEnter = 1u << 8,
    kPointerExit = 1u << 9,
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vec2 position;       // screen coordinates: pixels from the bottom left
    Vec2 pressPosition;
    Vec2 delta;          // since the previous move
    Vec2 scrollDelta;    // wheel steps; y up is away from the user
    float holdTime = 0.f;  // seconds since the press (unscaled)
    bool dragging = false;
    Object* pointerPress = nullptr;  // the handler that took the press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned pointerEvents() const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnPointerHold(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
};

}  // namespace Duskreach::Engine

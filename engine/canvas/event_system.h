#pragma once
// Pointer input for the interface: presses, releases, moves and wheel steps arrive from the
// window (or from tests) in screen coordinates (pixels from the bottom left, as InputService) and are handed out at the start of the next frame, with what lies under
// the pointer found on every canvas, top-most first. Clicks need the press and the release on
// the same handler; a drag that another handler takes cancels the press.
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/service.h"

#include <cstdint>
#include <vector>

namespace Duskreach::Engine {

class World;
class Object;
class Graphic;
class Canvas;

struct RaycastResult {
    Object* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

namespace Detail {
// What the masks above a hit target let through, in window pixels, ends included.
struct RaycastClip {
    int x0, y0, x1, y1;
    bool Holds(Vec2 p) const { return !(p.x < x0 || p.y < y0 || p.x > x1 || p.y > y1); }
    bool empty() const { return x0 > x1 || y0 > y1; }
};
struct RaycastTarget {
    Object* object;
    Graphic* graphic;
    Canvas* canvas;
    RectFrame frame;
    Affine2 toLocal;
    RaycastClip clip;
};
}  // namespace Detail

class EventSystem : public Service {
public:
    static constexpr float kDragThreshold = 10.f;  // pixels

    explicit EventSystem(World& world) : world_(world) {}
    int order() const override { return -100; }  // before gameplay services

    // Queued; handled at the start of the next frame.
    void PointerDown(Vec2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
    void PointerUp(Vec2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void Scroll(Vec2 position, Vec2 delta, int pointerId = 0);
    // A press and a release at one point.
    void Click(Vec2 position, PointerButton button = PointerButton::Left);

    // Every element that takes hits under a screen point, top-most first. Inside a RaycastBatch
    // it asks the batch's look at the interface.
    std::vector<RaycastResult> RaycastAll(Vec2 position) const;
    // The same into a caller's buffer (cleared first); allocates nothing once warm.
    void RaycastAll(Vec2 position, std::vector<RaycastResult>& out) const;
    // Whether the pointer is over an element that takes hits (game input ignores such presses).
    bool IsPointerOverUi(int pointerId = 0) const;
    Vec2 pointerPosition(int pointerId = 0) const;
    // The handler a press went to, while held.
    Object* pressedObject(int pointerId = 0) const;
    // A press of this frame landed on an element that takes hits: it was the interface's, even
    // if what it pressed is gone by the time game code looks (a button that closed its window).
    bool PressedUiThisFrame() const;

    void BeginFrame() override;

private:
    struct Queued {
        enum class Kind { Down, Up, Move, Scroll } kind;
        Vec2 position;
        Vec2 delta;
        PointerButton button;
        int pointerId;
    };
    struct Pointer {
        int id = 0;
        Vec2 position;
        bool pressed = false;
        PointerEventData data;
        ObjectHandle press;
        ObjectHandle drag;
        ObjectHandle hover;
        bool eligibleForClick = false;
        bool seen = false;
    };
    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;
    void Handle(const Queued& q);
    void Down(Pointer& p, const Queued& q);
    void Up(Pointer& p, const Queued& q);
    void Move(Pointer& p, const Queued& q);
    void UpdateHover(Pointer& p, Object* top);
    // The top-most object under a pointer, found in a list kept between events.
    Object* TopHit(Vec2 position) const;

    friend class RaycastBatch;
    struct RaycastScratch {
        std::vector<Canvas*> canvases, overlays, worlds;
        std::vector<Canvas*> order;  // root canvases as they are asked: top-most first
        std::vector<RaycastResult> hits;
    };
    void GatherCanvases(RaycastScratch& scratch) const;
    // The room for a walk of the canvases, with them gathered; outer: the walk ends raycasting_.
    RaycastScratch& StartWalk(RaycastScratch& own, bool& outer) const;
    void RaycastBatched(Vec2 pixels, std::vector<RaycastResult>& results) const;
    void BeginBatch() const;
    void EndBatch() const;

    World& world_;
    std::vector<Queued> queue_;
    std::int64_t uiPressFrame_ = -1;
    std::vector<Pointer> pointers_;
    // Reused by RaycastAll; a raycast started inside another (a layout that asks) uses its own.
    mutable RaycastScratch raycastScratch_;
    mutable bool raycasting_ = false;
    mutable std::vector<RaycastResult> topHits_;
    // The open batch's targets, canvas by canvas (each canvas's in drawing order, ending at
    // batchEnds_), kept with their room between batches.
    mutable int batchDepth_ = 0;
    mutable std::vector<Detail::RaycastTarget> batchTargets_;
    mutable std::vector<std::size_t> batchEnds_;
};

// Many points asked of the interface as it stands: while one is open, the canvases are gathered
// and laid out once (when it opens), and each RaycastAll walks only the targets found then,
// with their frames worked out. For scans that change nothing between their raycasts (the
// buttons shown, the widgets the focus could reach).
class RaycastBatch {
public:
    explicit RaycastBatch(const EventSystem& events) : events_(events) { events_.BeginBatch(); }
    ~RaycastBatch() { events_.EndBatch(); }
    RaycastBatch(const RaycastBatch&) = delete;
    RaycastBatch& operator=(const RaycastBatch&) = delete;

private:
    const EventSystem& events_;
};

// The first handler of a kind on the object or its parents, and the object it sits on.
PointerHandler* FindPointerHandler(Object* from, unsigned kind, Object** owner = nullptr);

}  // namespace Duskreach::Engine

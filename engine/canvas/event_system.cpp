/*
 * Turns queued pointer events into calls on the handlers under the pointer. BeginFrame drains the
 * queue through Handle, which keeps one Pointer record per id and passes it to Down, Up or Move;
 * these find the top-most hit and climb from it to a handler. Hits come from walking the root
 * canvases in top-most order, either afresh for each raycast or from the target list an open batch
 * recorded. The raycasting_ flag marks a walk in progress, so that a raycast started from inside
 * it takes separate buffers.
 */
#include "engine/canvas/event_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_parts.h"
#include "engine/canvas/graphic.h"
#include "engine/core/object.h"
#include "engine/render/detail/component_as.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace Duskreach::Engine {

using Detail::ComponentAs;
using Detail::FirstComponent;

// Climbs from the object itself to the root; kind is a bit mask, and one matching bit is enough. A
// disabled handler is passed over, so a parent's handler can answer instead. When nothing matches,
// or from is null, the result and the owner are both null.
PointerHandler* FindPointerHandler(Object* from, unsigned kind, Object** owner) {
    for (Object* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = ComponentAs<PointerHandler>(c.get());
            if (!h || !(h->pointerEvents() & kind) || !c->isActiveAndEnabled()) continue;
            if (owner) *owner = o;
            return h;
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

namespace {

// The handler of a kind sitting on exactly this object.
PointerHandler* HandlerOn(Object* o, unsigned kind) {
    // The search also climbs to parents, so a result found higher up is turned down by comparing
    // the owner.
    Object* owner = nullptr;
    PointerHandler* h = FindPointerHandler(o, kind, &owner);
    return owner == o ? h : nullptr;
}

// Walked for every pointer query of the frame (the focus's cover checks among them), so each
// object's components are looked at once, by cached type, and a subtree the masks cut away is
// not entered: with a point, where they cut it out; without, where they leave nothing.
bool TakesHits(const Object& o, const CanvasParts& parts) {
    bool takes = false;
    ForEachGraphic(o, parts, [&](const Graphic& g) { takes = takes || (g.enabled() && g.raycastTarget()); });
    return takes;
}

// Visits a parent before its children and siblings in order, which is drawing order; callers read
// the results backwards to get the top-most first. blocks and clip are passed by value, so what a
// group or mask changes holds for its own subtree and not for its siblings.
template <class Visit>
void WalkTargets(Object& o, const CanvasParts& parts, const RectFrame& frame, bool blocks, Detail::RaycastClip clip,
                 const Vec2* point, Visit& visit) {
    ForEachGroup(o, parts, [&](const CanvasGroup& g) {
        // One blocksRaycasts of false above keeps the subtree out of raycasts until a group with
        // ignoreParentGroups starts again from its own flag.
        if (g.enabled()) blocks = g.ignoreParentGroups ? g.blocksRaycasts : blocks && g.blocksRaycasts;
    });
    // Nested masks intersect: a clip of 0 to 200 and a mask of 150 to 300 leave 150 to 200. The
    // mask cuts its own object's graphic as well as the children's.
    if (const RectMask* mask = parts.mask; mask && mask->enabled()) {
        IntRect r = ScreenBounds(frame);
        clip = {std::max(clip.x0, r.x), std::max(clip.y0, r.y), std::min(clip.x1, r.x + r.w), std::min(clip.y1, r.y + r.h)};
        if (point ? !clip.Holds(*point) : clip.empty()) return;
    }
    // A subtree that does not block is still walked, because a group further down may ignore its
    // parents and take hits again.
    if (blocks && parts.graphic) visit(o, parts, frame, clip);
    for (Object* child : o.children()) {
        if (!child->activeSelf()) continue;
        const CanvasParts childParts = PartsOf(*child);
        // A leaf that takes no hits (most labels) adds nothing: its frame is not worked out.
        if (child->children().empty() && !TakesHits(*child, childParts)) continue;
        // A child without a rect passes its parent's frame on unchanged.
        WalkTargets(*child, childParts, childParts.rect ? childParts.rect->ChildOf(frame) : frame, blocks, clip, point, visit);
    }
}

constexpr Detail::RaycastClip kUnclipped{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             std::numeric_limits<int>::max()};

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> results;
    RaycastAll(screen, results);
    return results;
}

void EventSystem::GatherCanvases(RaycastScratch& scratch) const {
    std::vector<Canvas*>& order = scratch.order;
    std::vector<Canvas*>& canvases = scratch.canvases;
    world_.FindObjectsOfType(canvases);
    // Nested canvases are dropped here because the walk reaches them through their root canvas.
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); }),
                   canvases.end());
    // Screen canvases over world ones; higher orders first; among equals the later one is on top.
    // Insertion sort: stable without the temporary buffer std::stable_sort takes.
    auto before = [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode() == RenderMode::ScreenSpaceOverlay, bo = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        return a->sortingOrder() < b->sortingOrder();
    };
    // The strict comparison leaves equal canvases in the order they were found. Reversing each
    // group below then puts the later one on top: orders 0, 5, 5 are asked as second 5, first 5,
    // 0.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j) std::swap(canvases[j], canvases[j - 1]);
    // Overlays, top-most (highest order, latest) first; then world canvases the same way.
    scratch.overlays.clear();
    scratch.worlds.clear();
    for (Canvas* c : canvases) (c->renderMode() == RenderMode::ScreenSpaceOverlay ? scratch.overlays : scratch.worlds).push_back(c);
    order.assign(scratch.overlays.rbegin(), scratch.overlays.rend());
    order.insert(order.end(), scratch.worlds.rbegin(), scratch.worlds.rend());
}

// Sets raycasting_ and reports through outer whether this walk set it first. The caller clears the
// flag when outer is true and must leave it alone otherwise, or the enclosing walk would lose its
// claim on the shared buffers.
EventSystem::RaycastScratch& EventSystem::StartWalk(RaycastScratch& own, bool& outer) const {
    // A walk started inside another (a layout that asks) uses its own room.
    outer = !raycasting_;
    RaycastScratch& scratch = outer ? raycastScratch_ : own;
    raycasting_ = true;
    GatherCanvases(scratch);
    return scratch;
}

// Converts the point to window pixels once, then either reads the open batch or walks the
// canvases. The caller's buffer is emptied first on both paths.
void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& results) const {
    results.clear();
    Vec2 pos = ScreenToPixels(screen, world_.GetService<RenderService>().screenSize());
    // A raycast a layout starts while a batch is being gathered asks the canvases itself.
    if (batchDepth_ > 0 && !raycasting_) {
        RaycastBatched(pos, results);
        return;
    }
    RaycastScratch own;
    bool outer = false;
    RaycastScratch& scratch = StartWalk(own, outer);
    Canvas* canvas = nullptr;
    auto hit = [&](Object& o, const CanvasParts& parts, const RectFrame& frame, const Detail::RaycastClip&) {
        // The point is taken into the object's own space, where HitTest compares it with the
        // frame's rect.
        Vec2 local = frame.toPixels.Inverse().Apply(pos);
        ForEachGraphic(o, parts, [&](Graphic& g) {
            if (g.enabled() && g.raycastTarget() && g.HitTest(frame, local)) scratch.hits.push_back({&o, &g, canvas});
        });
    };
    for (Canvas* c : scratch.order) {
        canvas = c;
        // Layout comes before the walk so that the frames are current. It may raycast in turn,
        // which is why the order being looped over must not be shared with that inner walk.
        c->UpdateLayout();
        scratch.hits.clear();
        WalkTargets(c->object(), PartsOf(c->object()), c->RootFrame(), true, kUnclipped, &pos, hit);
        // Hits were gathered in drawing order, so each canvas's share is appended in reverse,
        // after those of the canvases above it.
        results.insert(results.end(), scratch.hits.rbegin(), scratch.hits.rend());
    }
    if (outer) raycasting_ = false;
}

// Batches nest by depth: the outermost one gathers the targets and inner ones share them. The
// targets hold bare pointers and copied frames, so objects must not be destroyed or moved while a
// batch is open.
void EventSystem::BeginBatch() const {
    if (batchDepth_++ > 0) return;
    batchTargets_.clear();
    batchEnds_.clear();
    RaycastScratch own;
    bool outer = false;
    RaycastScratch& scratch = StartWalk(own, outer);
    Canvas* canvas = nullptr;
    auto keep = [&](Object& o, const CanvasParts& parts, const RectFrame& frame, const Detail::RaycastClip& clip) {
        // Inverted once per object here, so that each later point costs one transform per target.
        const Affine2 toLocal = frame.toPixels.Inverse();
        ForEachGraphic(o, parts, [&](Graphic& g) {
            if (g.enabled() && g.raycastTarget()) batchTargets_.push_back({&o, &g, canvas, frame, toLocal, clip});
        });
    };
    for (Canvas* c : scratch.order) {
        canvas = c;
        c->UpdateLayout();
        // With no point to test, a mask ends the walk when its clip is empty; otherwise the clip
        // is stored with each target and checked per point.
        WalkTargets(c->object(), PartsOf(c->object()), c->RootFrame(), true, kUnclipped, nullptr, keep);
        // Pushed even when the canvas added nothing, which gives it an empty range.
        batchEnds_.push_back(batchTargets_.size());
    }
    if (outer) raycasting_ = false;
}

void EventSystem::EndBatch() const {
    assert(batchDepth_ > 0);
    --batchDepth_;
}

void EventSystem::RaycastBatched(Vec2 pos, std::vector<RaycastResult>& results) const {
    std::size_t from = 0;
    // Ends of 3, 3 and 5 read targets 2, 1, 0, then none, then 4 and 3: canvases from the top
    // down, and each one's targets from last drawn to first.
    for (std::size_t end : batchEnds_) {
        for (std::size_t i = end; i > from; --i) {
            const Detail::RaycastTarget& t = batchTargets_[i - 1];
            if (t.clip.Holds(pos) && t.graphic->HitTest(t.frame, t.toLocal.Apply(pos))) results.push_back({t.object, t.graphic, t.canvas});
        }
        from = end;
    }
}

// Finds or adds the record for an id. Adding can move the vector's storage, so the reference holds
// until the next new id. Handle is the one caller, and handlers that send events merely queue
// them, so it stays valid while they run.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

// Adds no record, so asking about an unknown id leaves the state as it was.
const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::PointerDown(Vec2 position, PointerButton button, int pointerId) {
    queue_.push_back({Queued::Kind::Down, position, {}, button, pointerId});
}
void EventSystem::PointerUp(Vec2 position, PointerButton button, int pointerId) {
    queue_.push_back({Queued::Kind::Up, position, {}, button, pointerId});
}
void EventSystem::PointerMove(Vec2 position, int pointerId) {
    // The button is a filler: Move does not read it.
    queue_.push_back({Queued::Kind::Move, position, {}, PointerButton::Left, pointerId});
}
void EventSystem::Scroll(Vec2 position, Vec2 delta, int pointerId) {
    queue_.push_back({Queued::Kind::Scroll, position, delta, PointerButton::Left, pointerId});
}
// Both events reach the same frame's batch, so a press and its release are handled together and no
// hold is reported.
void EventSystem::Click(Vec2 position, PointerButton button) {
    PointerDown(position, button);
    PointerUp(position, button);
}

bool EventSystem::PressedUiThisFrame() const { return uiPressFrame_ == world_.clock().frameCount; }

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    // Tests the last handled position against the interface as it stands now, not as it was when
    // the event came.
    return p && p->seen && !RaycastAll(p->position).empty();
}

Vec2 EventSystem::pointerPosition(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p ? p->position : Vec2{};
}

Object* EventSystem::pressedObject(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->pressed ? p->press.get() : nullptr;
}

// Hover belongs to the nearest object that listens for enter or exit, so moving between two
// children of one such object sends nothing. The old owner hears its exit before the new one hears
// its enter. A destroyed owner reads as null and gets no exit.
void EventSystem::UpdateHover(Pointer& p, Object* top) {
    Object* owner = nullptr;
    FindPointerHandler(top, kPointerEnter | kPointerExit, &owner);
    Object* old = p.hover.get();
    if (old == owner) return;
    if (old)
        if (PointerHandler* h = HandlerOn(old, kPointerExit)) h->OnPointerExit(p.data);
    p.hover = owner;
    if (owner)
        if (PointerHandler* h = HandlerOn(owner, kPointerEnter)) h->OnPointerEnter(p.data);
}

Object* EventSystem::TopHit(Vec2 position) const {
    // Read before any handler runs: one that raycasts again may reuse the list.
    RaycastAll(position, topHits_);
    return topHits_.empty() ? nullptr : topHits_.front().object;
}

// Starts a press: clears the drag state, updates hover, then picks the press and drag owners from
// the same top hit. The two can differ, as when a button sits inside a scrolling area.
void EventSystem::Down(Pointer& p, const Queued& q) {
    p.pressed = true;
    p.data.button = q.button;
    p.data.position = p.data.pressPosition = q.position;
    p.data.delta = {};
    p.data.holdTime = 0.f;
    p.data.dragging = false;
    Object* top = TopHit(q.position);
    // Recorded before handlers run, so it holds even if one of them removes the object that was
    // hit.
    if (top) uiPressFrame_ = world_.clock().frameCount;
    UpdateHover(p, top);
    Object* owner = nullptr;
    // A pointer-down handler takes the press ahead of a click handler. A click needs the press and
    // click owners to match, so a child that takes the down keeps a parent's button from clicking.
    if (PointerHandler* h = FindPointerHandler(top, kPointerDown, &owner)) {
        p.data.pointerPress = owner;
        h->OnPointerDown(p.data);
    } else {
        FindPointerHandler(top, kPointerClick, &owner);
    }
    p.press = owner;
    p.data.pointerPress = owner;
    p.eligibleForClick = owner != nullptr;
    Object* dragOwner = nullptr;
    FindPointerHandler(top, kBeginDrag | kDrag | kEndDrag, &dragOwner);
    p.drag = dragOwner;
}

// Sends pointer-up, then the click, then end-drag, and clears the press state after that, since
// the handlers still read it from p.data. Hover is updated last.
void EventSystem::Up(Pointer& p, const Queued& q) {
    p.data.position = q.position;
    Object* press = p.press.get();
    if (press)
        if (PointerHandler* h = FindPointerHandler(press, kPointerUp)) h->OnPointerUp(p.data);
    // Looked up after pointer-up, so a change made by that handler counts when the click is
    // decided.
    Object* top = TopHit(q.position);
    Object* clickOwner = nullptr;
    PointerHandler* click = FindPointerHandler(top, kPointerClick, &clickOwner);
    if (press && click && clickOwner == press && p.eligibleForClick) click->OnPointerClick(p.data);
    if (p.data.dragging)
        if (Object* d = p.drag.get())
            if (PointerHandler* h = HandlerOn(d, kEndDrag)) h->OnEndDrag(p.data);
    p.pressed = false;
    p.press.Reset();
    p.drag.Reset();
    p.data.pointerPress = nullptr;
    p.data.dragging = false;
    p.eligibleForClick = false;
    UpdateHover(p, top);
}

void EventSystem::Move(Pointer& p, const Queued& q) {
    p.data.delta = q.position - p.data.position;
    p.data.position = q.position;
    UpdateHover(p, TopHit(q.position));
    if (!p.pressed) return;
    Object* drag = p.drag.get();
    if (!drag) return;
    // Measured in a straight line from the press: from (100, 100) to (106, 108) is 10 pixels and
    // starts a drag. The same move then also sends the first OnDrag below.
    if (!p.data.dragging && Vec2::Distance(q.position, p.data.pressPosition) >= kDragThreshold) {
        if (PointerHandler* h = HandlerOn(drag, kBeginDrag)) h->OnBeginDrag(p.data);
        p.data.dragging = true;
        // Another handler took the drag: the press is over and will not click.
        if (Object* press = p.press.get(); press && press != drag) {
            if (PointerHandler* h = FindPointerHandler(press, kPointerUp)) h->OnPointerUp(p.data);
            p.eligibleForClick = false;
            p.press.Reset();
            p.data.pointerPress = nullptr;
        }
    }
    if (p.data.dragging)
        if (PointerHandler* h = HandlerOn(drag, kDrag)) h->OnDrag(p.data);
}

void EventSystem::Handle(const Queued& q) {
    Pointer& p = PointerFor(q.pointerId);
    p.seen = true;
    p.position = q.position;
    switch (q.kind) {
        case Queued::Kind::Down:
            if (p.pressed) Up(p, q);  // a lost release: end the old press first
            Down(p, q);
            break;
        case Queued::Kind::Up:
            // A release with no press on record sends nothing.
            if (p.pressed) Up(p, q);
            break;
        case Queued::Kind::Move:
            Move(p, q);
            break;
        case Queued::Kind::Scroll: {
            p.data.position = q.position;
            p.data.scrollDelta = q.delta;
            if (PointerHandler* h = FindPointerHandler(TopHit(q.position), kScroll))
                h->OnScroll(p.data);
            // Cleared so that later events do not carry an old wheel step.
            p.data.scrollDelta = {};
            break;
        }
    }
}

// Handles the queued events in order, then reports holds. Hold time counts for pointers that were
// down when the frame began and are still down without dragging.
void EventSystem::BeginFrame() {
    std::vector<std::size_t> pressedBefore;
    // The ids are cast the same way here and in the search below, so negative ids still match.
    for (std::size_t i = 0; i < pointers_.size(); ++i)
        if (pointers_[i].pressed) pressedBefore.push_back(static_cast<std::size_t>(pointers_[i].id));
    std::vector<Queued> batch;
    // Swapped out first: events that handlers queue go to the next frame and do not disturb this
    // loop.
    batch.swap(queue_);
    for (const Queued& q : batch) Handle(q);
    float dt = world_.clock().unscaledDeltaTime;
    for (Pointer& p : pointers_) {
        if (!p.pressed || p.data.dragging) continue;
        bool held = std::find(pressedBefore.begin(), pressedBefore.end(), static_cast<std::size_t>(p.id)) != pressedBefore.end();
        if (!held) continue;  // pressed this frame
        p.data.holdTime += dt;
        // Goes to a handler on the pressed object itself; parents are not asked.
        if (Object* press = p.press.get())
            if (PointerHandler* h = HandlerOn(press, kPointerHold)) h->OnPointerHold(p.data);
    }
}

}  // namespace Duskreach::Engine

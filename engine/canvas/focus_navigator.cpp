/*
 * Moves a focus among the interface's widgets with keyboard and gamepad, and draws an outline
 * around the focused one. FindActive gathers the usable widgets of each scope and each open
 * drop-down list, and keeps the set drawn on top; Refresh adopts it and decides which widget holds
 * the focus. BeginFrame refreshes, then applies directions, submit and cancel, while LateUpdate
 * refreshes again and places the outline. Submit and cancel presses come through a callback from
 * the input service and wait in taken_ until the next BeginFrame.
 */
#include "engine/canvas/focus_navigator.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/components_below.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/slider.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/render/detail/component_as.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Duskreach::Engine {

using Detail::ComponentAs;
using Detail::FirstComponent;

namespace {

// Insertion sort over [from, to): stable without the buffer std::stable_sort allocates; a
// window holds a few dozen widgets at most.
template <class T, class Less>
void StableSort(std::vector<T>& v, std::size_t from, std::size_t to, Less less) {
    // The strict less leaves equal elements in place, so ties keep their earlier order.
    for (std::size_t i = from + 1; i < to; ++i)
        for (std::size_t j = i; j > from && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// The top-most canvas above an object: the one that draws it.
Canvas* RootCanvasOf(const Object& o) {
    // Keeps climbing after the first canvas, so a nested one is replaced by its root; null when
    // there is none.
    Canvas* found = nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (Canvas* c = FirstComponent<Canvas>(*p)) found = c;
    return found;
}

// An object counts as being under itself, and a null object is under nothing.
bool IsUnder(const Object* o, const Object& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Sibling indices from the canvas root down to the object: later paths draw later (on top).
std::vector<int> DrawPath(const Object& o, const Object& root) {
    std::vector<int> path;
    for (const Object* p = &o; p && p != &root; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a draws over b, as the canvases sort for drawing and for pointer hits.
bool DrawsOver(World& world, const Object& a, const Object& b) {
    // An object without a canvas is not drawn over another; one with a canvas wins against one
    // without.
    Canvas* ca = RootCanvasOf(a);
    Canvas* cb = RootCanvasOf(b);
    if (!ca || !cb) return ca != nullptr;
    if (ca != cb) {
        bool ao = ca->renderMode() == RenderMode::ScreenSpaceOverlay, bo = cb->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        if (ca->sortingOrder() != cb->sortingOrder()) return ca->sortingOrder() > cb->sortingOrder();
        // With equal mode and order, whichever canvas the world lists later is on top.
        for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
            if (c == ca) return false;  // the earlier one draws first, under the later
            if (c == cb) return true;
        }
        return false;
    }
    // Paths compare number by number: {1, 0} is over {0, 5}, and a child's {1, 0} is over its
    // parent's {1}, because a longer path with the same start is the greater.
    return DrawPath(a, ca->object()) > DrawPath(b, ca->object());
}

// Takes the smallest upright box around the four transformed corners, so a rotated widget is
// covered too. On failure the outputs are left untouched.
bool FrameBox(const Object& o, Vec2& minPixels, Vec2& maxPixels) {
    RectFrame f;
    if (!ResolveFrame(o, f)) return false;
    const Rect& r = f.rect;
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    minPixels = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    maxPixels = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (Vec2 c : corners) {
        Vec2 p = f.toPixels.Apply(c);
        minPixels = {std::min(minPixels.x, p.x), std::min(minPixels.y, p.y)};
        maxPixels = {std::max(maxPixels.x, p.x), std::max(maxPixels.y, p.y)};
    }
    return true;
}

// The numbers follow Dir, and the key tables below are indexed the same way: 1 up, 2 down, 3 left,
// 4 right.
Vec2 DirVector(int dir) {
    switch (dir) {
        case 1: return {0.f, 1.f};
        case 2: return {0.f, -1.f};
        case 3: return {-1.f, 0.f};
        case 4: return {1.f, 0.f};
        default: return {};
    }
}

constexpr const char* kArrowKeys[] = {"", "upArrow", "downArrow", "leftArrow", "rightArrow"};
constexpr const char* kDpad[] = {"", "dpad/up", "dpad/down", "dpad/left", "dpad/right"};

}  // namespace

FocusNavigator::FocusNavigator(World& world) : world_(world), input_(&world.GetService<InputService>()) {
    // The input service offers each press here. Mouse and touch are refused, and other
    // non-keyboard devices are read as gamepads. The callback holds this, so the destructor has to
    // take it back.
    input_->SetPressTaker([this](DeviceKind kind, std::string_view control) {
        return kind != DeviceKind::Mouse && kind != DeviceKind::Touchscreen && TakePress(kind == DeviceKind::Keyboard, control);
    });
}

// The input service outlives this one (it was made first).
FocusNavigator::~FocusNavigator() { input_->SetPressTaker(nullptr); }

// An open list can be closed without a handler; a scope needs its onCancel set.
bool FocusNavigator::CanCancel() const {
    const FocusScope* scope = current_.scope.get();
    return current_.list.get() || (scope && scope->onCancel);
}

// Takes a press from the rest of the program just while something is focused. Escape and
// buttonEast are left alone when there is nothing to cancel, so other code can still react to
// them. Taken presses are stored here and acted on in BeginFrame.
bool FocusNavigator::TakePress(bool keyboard, std::string_view control) {
    if (!focused()) return false;
    bool take = keyboard ? (control == "enter" || control == "numpadEnter" || control == "tab" || (control == "escape" && CanCancel()))
                         : (control == "buttonSouth" || (control == "buttonEast" && CanCancel()));
    if (take) taken_.emplace_back(control);
    return take;
}

// The handle reads as null once the widget is gone, so callers must check even while a scope is
// current.
Selectable* FocusNavigator::focused() const { return hasCurrent_ ? focus_.get() : nullptr; }

bool FocusNavigator::ConsumedThisFrame(std::string_view control) const {
    return std::find(consumed_.begin(), consumed_.end(), control) != consumed_.end();
}

void FocusNavigator::Add(FocusScope& scope) {
    for (const auto& s : scopes_)
        if (s.get() == &scope) return;
    scopes_.push_back(&scope);
}

void FocusNavigator::Remove(FocusScope& scope) {
    // Handles to scopes that no longer exist are swept out in the same pass.
    scopes_.erase(std::remove_if(scopes_.begin(), scopes_.end(), [&](const Handle<FocusScope>& s) { return !s || s.get() == &scope; }),
                  scopes_.end());
    // Its remembered widget goes too, so a scope added again starts from its first focus.
    Forget(&scope);
}

// A widget qualifies if it is interactable and its centre lies on the screen; with checkCover, its
// centre must also not be covered by something else. out may already be filled when the result is
// false, so read it on success.
bool FocusNavigator::Usable(const Selectable& s, bool checkCover, Item& out) const {
    if (!s.IsInteractable()) return false;
    Vec2 lo, hi;
    if (!FrameBox(s.object(), lo, hi)) return false;
    IntSize screen = world_.GetService<RenderService>().screenSize();
    Vec2 centrePixels{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    if (centrePixels.x < 0.f || centrePixels.y < 0.f || centrePixels.x > screen.width || centrePixels.y > screen.height) return false;
    out.widget = const_cast<Selectable*>(&s);
    // Kept in screen coordinates because RaycastAll expects them.
    out.centre = PixelsToScreen(centrePixels, screen);
    out.size = {hi.x - lo.x, hi.y - lo.y};
    if (!checkCover) return true;
    const EventSystem& events = world_.GetService<EventSystem>();
    // A search changes nothing between its cover checks: they share one look at the canvases.
    if (!covers_) covers_.emplace(events);
    events.RaycastAll(out.centre, coverHits_);
    // The top hit may be a child, such as a label on the button. No hit at all also fails, since a
    // pointer could not reach the widget there.
    return !coverHits_.empty() && IsUnder(coverHits_.front().object, s.object());
}

// Builds one candidate per active scope, plus one for each open list, and leaves the one drawn on
// top in out. Returns false when none has a usable widget; out then still holds old contents.
bool FocusNavigator::FindActive(Candidate& out) {
    scopes_.erase(std::remove_if(scopes_.begin(), scopes_.end(), [](const Handle<FocusScope>& s) { return !s; }), scopes_.end());
    bool found = false;
    // The chosen candidate is swapped into out, so the vectors' room goes round and is kept.
    auto consider = [&](Candidate& c) {
        // An empty candidate cannot win, so a window without usable widgets leaves the focus to
        // the one beneath it.
        if (c.items.empty()) return;
        if (found && !DrawsOver(world_, *c.top, *out.top)) return;
        std::swap(out, c);
        found = true;
    };
    // A copy is walked, so scopes added or removed on the way do not upset the loop.
    scopeScratch_.assign(scopes_.begin(), scopes_.end());
    for (const Handle<FocusScope>& h : scopeScratch_) {
        FocusScope* scope = h.get();
        if (!scope || !scope->isActiveAndEnabled()) continue;
        Object& top = scope->object();
        // Laid out first, as the boxes and centres below are read from the frames.
        if (Canvas* canvas = RootCanvasOf(top)) canvas->UpdateLayout();
        Candidate& c = building_;
        c.scope = scope;
        c.list = nullptr;
        c.top = &top;
        c.items.clear();
        selectableScratch_.clear();
        AppendComponentsBelow(top, selectableScratch_);
        for (Selectable* s : selectableScratch_) {
            // A widget belongs to the nearest scope above it.
            bool nested = false;
            // The climb starts at the widget's own object and stops short of top, so an enabled
            // scope on the widget itself also claims it.
            for (const Object* o = &s->object(); o && o != &top; o = o->parent())
                if (const FocusScope* inner = FirstComponent<FocusScope>(*o); inner && inner->enabled()) nested = true;
            if (nested) continue;
            // The rows live under the canvas and not under the drop-down, so they are gathered
            // from here. The list's object is two parents up from a row, past the content, and
            // stands for the whole list when drawing order is compared. The candidate's scope
            // stays unset, which tells it apart from a window.
            if (auto* dropdown = ComponentAs<Dropdown>(s); dropdown && dropdown->IsExpanded() && dropdown->IsInteractable()) {
                std::vector<Object*> rows = dropdown->listItems();
                if (!rows.empty() && rows.front()->parent() && rows.front()->parent()->parent()) {
                    Candidate list;
                    list.list = dropdown;
                    list.top = rows.front()->parent()->parent();
                    for (Object* row : rows) {
                        Item item;
                        // Rows are not checked for cover: those scrolled behind the mask must stay
                        // reachable.
                        if (auto* widget = row->GetComponent<Selectable>(); widget && Usable(*widget, false, item)) list.items.push_back(item);
                    }
                    consider(list);
                }
            }
            Item item;
            if (Usable(*s, true, item)) c.items.push_back(item);
        }
        // Reading order: rows from the top, each from the left.
        StableSort(c.items, 0, c.items.size(), [](const Item& a, const Item& b) { return a.centre.y > b.centre.y; });
        // Splits the sorted widgets into rows. Each is compared with the first of its row, using
        // half that one's height: with a height of 40 and centres at 300, 290 and 275, the first
        // two share a row and the third starts another. Comparing with the previous widget instead
        // would let a slanting line run together into one row.
        for (std::size_t start = 0; start < c.items.size();) {
            std::size_t end = start + 1;
            const Item& first = c.items[start];
            while (end < c.items.size() && first.centre.y - c.items[end].centre.y < first.size.y * 0.5f) ++end;
            StableSort(c.items, start, end, [](const Item& a, const Item& b) { return a.centre.x < b.centre.x; });
            start = end;
        }
        consider(c);
    }
    // Closes the batch as soon as the search ends; later raycasts must see the changes that
    // follow.
    covers_.reset();
    return found;
}

// The pointer goes into current_.items, so it is good until the next Refresh swaps that list.
const FocusNavigator::Item* FocusNavigator::FindItem(const Selectable* s) const {
    if (!s) return nullptr;
    for (const Item& i : current_.items)
        if (i.widget == s) return &i;
    return nullptr;
}

void FocusNavigator::SetFocus(Selectable* s) {
    Selectable* old = focus_.get();
    // The old widget is released before the new one is told, so two are not marked as focused at
    // once.
    if (old && old != s) old->SetFocused(false);
    focus_ = s;
    if (s) s->SetFocused(true);
}

// Stores the focused widget for the current scope, replacing an earlier entry. A drop-down list
// has no scope and leaves nothing behind.
void FocusNavigator::Remember() {
    FocusScope* scope = current_.scope.get();
    Selectable* last = focus_.get();
    // A scope that closed starts over when it opens again.
    if (!scope || !last || !scope->isActiveAndEnabled()) return;
    for (Memory& m : memory_)
        if (m.scope.get() == scope) {
            m.last = last;
            return;
        }
    memory_.push_back({scope, last});
}

// Null when nothing was stored or the stored widget is gone. It may also be unusable by now, so
// Refresh looks it up among the current items.
Selectable* FocusNavigator::Remembered(const FocusScope* scope) const {
    for (const Memory& m : memory_)
        if (m.scope.get() == scope) return m.last.get();
    return nullptr;
}

void FocusNavigator::Forget(const FocusScope* scope) {
    // Entries whose scope has gone are removed along with the one asked for.
    memory_.erase(std::remove_if(memory_.begin(), memory_.end(), [&](const Memory& m) { return !m.scope || m.scope.get() == scope; }),
                  memory_.end());
}

// Brings the focus in line with what is on the screen. A new scope or list picks its starting
// widget; the same one keeps its focus unless that widget went away or a late first focus has
// arrived.
void FocusNavigator::Refresh() {
    Candidate& next = next_;
    if (!FindActive(next)) {
        // Comes before the focus is cleared, because Remember reads both the focus and the current
        // scope.
        if (hasCurrent_) Remember();
        SetFocus(nullptr);
        hasCurrent_ = false;
        current_.scope = nullptr;
        current_.list = nullptr;
        current_.top = nullptr;
        current_.items.clear();
        return;
    }
    bool same = hasCurrent_ && current_.scope.get() == next.scope.get() && current_.list.get() == next.list.get();
    // Has to precede the swap: afterwards current_ would name the new scope and the old widget
    // would be stored under it.
    if (!same && hasCurrent_) Remember();
    std::swap(current_, next);
    hasCurrent_ = true;
    Selectable* now = focus_.get();
    if (!same) {
        now = nullptr;
        if (const FocusScope* scope = current_.scope.get()) {
            // A new scope tries the widget it last had, then its first focus, and then the first
            // item in reading order. Each must be among the usable items.
            if (Selectable* last = Remembered(scope); FindItem(last)) now = last;
            else if (Selectable* first = scope->firstFocus.get(); FindItem(first)) now = first;
        } else if (const Dropdown* list = current_.list.get()) {
            std::vector<Object*> rows = list->listItems();
            // Rows stand in option order, so the value serves directly as the row index.
            if (list->value() >= 0 && static_cast<std::size_t>(list->value()) < rows.size())
                if (auto* chosen = rows[static_cast<std::size_t>(list->value())]->GetComponent<Selectable>(); FindItem(chosen)) now = chosen;
        }
        const FocusScope* scope = current_.scope.get();
        // Set when the scope names a first focus that cannot be used yet and nothing was
        // remembered. The first item stands in until that widget appears or the player moves.
        awaitFirst_ = !now && scope && scope->firstFocus;
        if (!now) now = current_.items.front().widget;
    } else if (const FocusScope* scope = current_.scope.get(); awaitFirst_ && scope && FindItem(scope->firstFocus.get())) {
        // The first focus was not usable yet when the scope came up (a card that arms late).
        now = scope->firstFocus.get();
        awaitFirst_ = false;
    } else if (!FindItem(now)) {
        // The focused widget went: the nearest one left takes it.
        float best = std::numeric_limits<float>::max();
        now = current_.items.front().widget;
        for (const Item& i : current_.items) {
            float d = Vec2::Distance(i.centre, focusCentre_);
            if (d < best) {
                best = d;
                now = i.widget;
            }
        }
    }
    SetFocus(now);
    // Saved on each refresh so it follows a moving widget; it is the starting point for Move and
    // for replacing a widget that has gone.
    if (const Item* i = FindItem(now)) focusCentre_ = i->centre;
}

// Goes round in reading order. With five items at index 0, a step of -1 gives (-1 % 5 + 5) % 5 =
// 4. Items must not be empty, or the remainder divides by zero; BeginFrame sees to that by calling
// this with a focused widget.
void FocusNavigator::Step(int by) {
    const int n = static_cast<int>(current_.items.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (current_.items[static_cast<std::size_t>(i)].widget == focus_.get()) at = i;
    SetFocus(current_.items[static_cast<std::size_t>(((at + by) % n + n) % n)].widget);
}

// On a slider, a direction along its axis changes the value and keeps the focus; across it, the
// focus moves on as for other widgets. If nothing lies that way, the focus stays where it is,
// without wrapping round.
void FocusNavigator::Move(Dir dir) {
    Selectable* from = focus_.get();
    if (auto* slider = dynamic_cast<Slider*>(from)) {
        bool horizontal = slider->direction() == SliderDirection::LeftToRight || slider->direction() == SliderDirection::RightToLeft;
        bool along = horizontal ? (dir == Dir::Left || dir == Dir::Right) : (dir == Dir::Up || dir == Dir::Down);
        if (along) {
            bool increase = dir == Dir::Right || dir == Dir::Up;
            // These two directions have their high end at the left or the bottom, so the sense is
            // reversed to match what is seen.
            if (slider->direction() == SliderDirection::RightToLeft || slider->direction() == SliderDirection::TopToBottom)
                increase = !increase;
            // A range from 0 to 50 moves by 5 per press; whole-number sliders move by 1.
            float step = slider->wholeNumbers() ? 1.f : (slider->maxValue() - slider->minValue()) / 10.f;
            slider->SetValue(slider->value() + (increase ? step : -step));
            return;
        }
    }
    const Vec2 d = DirVector(static_cast<int>(dir));
    // The direction turned by a quarter, used to measure how far a widget lies off the line.
    const Vec2 across{-d.y, d.x};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Item& i : current_.items) {
        if (i.widget == from) continue;
        Vec2 v = i.centre - focusCentre_;
        float ahead = v.x * d.x + v.y * d.y;
        // Leaves out widgets behind or level with the focus.
        if (ahead < 1.f) continue;
        // Straight ahead is preferred over nearer ones off to the side.
        float score = ahead + 2.f * std::fabs(v.x * across.x + v.y * across.y);
        if (score < bestScore) {
            bestScore = score;
            best = i.widget;
        }
    }
    if (best) SetFocus(best);
}

// Calls the widget's click handler directly with a made-up left click at its centre, so it does
// not pass through the event system's queue or its press and release matching.
void FocusNavigator::Submit() {
    Selectable* s = focus_.get();
    if (!s || !(s->pointerEvents() & kPointerClick)) return;
    PointerEventData e;
    e.button = PointerButton::Left;
    if (const Item* i = FindItem(s)) e.position = e.pressPosition = i->centre;
    e.pointerPress = &s->object();
    s->OnPointerClick(e);
}

bool FocusNavigator::Cancel() {
    // The list closes first and its window stays open; a further cancel then reaches the scope.
    if (Dropdown* list = current_.list.get()) {
        list->Hide();
        return true;
    }
    FocusScope* scope = current_.scope.get();
    if (!scope || !scope->onCancel) return false;
    std::function<void()> cancel = scope->onCancel;  // it may close the window that holds it
    cancel();
    return true;
}

// Scrolls an open list just far enough to show the given row, and leaves it alone if the row is
// already in view.
void FocusNavigator::ScrollListTo(const Selectable& s) {
    Dropdown* dropdown = current_.list.get();
    if (!dropdown) return;
    std::vector<Object*> rows = dropdown->listItems();
    auto at = std::find(rows.begin(), rows.end(), &s.object());
    Object* content = rows.empty() ? nullptr : rows.front()->parent();
    Object* list = content ? content->parent() : nullptr;
    ScrollRect* scroll = list ? list->GetComponent<ScrollRect>() : nullptr;
    const RectTransform* view = list ? list->GetComponent<RectTransform>() : nullptr;
    const RectTransform* row = rows.empty() ? nullptr : rows.front()->GetComponent<RectTransform>();
    if (!scroll || !view || !row || at == rows.end() || row->rect().height <= 0.f) return;
    const int n = static_cast<int>(rows.size());
    // The small addition absorbs rounding: 239.99 / 40 would otherwise floor to 5 rows instead of
    // 6.
    const int shown = std::max(1, static_cast<int>(std::floor(view->rect().height / row->rect().height + 0.01f)));
    // When all rows fit there is nothing to scroll, and n - shown below would be no valid divisor.
    if (n <= shown) return;
    const int index = static_cast<int>(at - rows.begin());
    // Works back from the scroll position to the top visible row. With 10 rows, 6 shown and a
    // position of 0.5, first is 2 and rows 2 to 7 are in view; going to row 8 makes first 3 and
    // the position 1 - 3/4 = 0.25.
    int first = static_cast<int>(std::lround((1.f - scroll->verticalNormalizedPosition()) * static_cast<float>(n - shown)));
    if (index < first) first = index;
    if (index >= first + shown) first = index - shown + 1;
    scroll->SetVerticalNormalizedPosition(1.f - static_cast<float>(first) / static_cast<float>(n - shown));
}

// Reports new presses on the arrow keys and the d-pad. If several came in one frame, the first of
// up, down, left, right wins.
FocusNavigator::Dir FocusNavigator::PressedDirection() const {
    const InputService* input = world_.FindService<InputService>();
    if (!input) return Dir::None;
    for (int d = 1; d <= 4; ++d)
        if (input->WasPressedThisFrame(DeviceKind::Keyboard, kArrowKeys[d]) || input->WasPressedThisFrame(DeviceKind::Gamepad, kDpad[d]))
            return static_cast<Dir>(d);
    return Dir::None;
}

FocusNavigator::Dir FocusNavigator::HeldDirection() const {
    const InputService* input = world_.FindService<InputService>();
    if (!input) return Dir::None;
    for (int d = 1; d <= 4; ++d)
        if (input->GetKey(kArrowKeys[d]) || input->ReadControl(DeviceKind::Gamepad, kDpad[d]).Magnitude() >= InputService::kPressPoint)
            return static_cast<Dir>(d);
    // The stick counts after keys and d-pad. Its larger axis decides, and an equal tilt is read as
    // up or down.
    Vec2 stick = input->ReadControl(DeviceKind::Gamepad, "leftStick");
    if (stick.Magnitude() < kStickPress) return Dir::None;
    if (std::fabs(stick.x) > std::fabs(stick.y)) return stick.x > 0.f ? Dir::Right : Dir::Left;
    return stick.y > 0.f ? Dir::Up : Dir::Down;
}

// Does nothing unless the control was pressed this frame, so consumed_ lists real presses only.
void FocusNavigator::Consume(bool keyboard, const char* control) {
    InputService* input = world_.FindService<InputService>();
    if (!input) return;
    DeviceKind kind = keyboard ? DeviceKind::Keyboard : DeviceKind::Gamepad;
    if (!input->WasPressedThisFrame(kind, control)) return;
    input->ConsumePress(kind, control);
    consumed_.emplace_back(control);
}

void FocusNavigator::BeginFrame() {
    consumed_.clear();
    std::vector<std::string> presses;
    // Emptied by swapping, so presses taken while this frame's handlers run are kept for the next
    // frame.
    presses.swap(taken_);
    consumed_ = presses;
    // With the last scope gone but a current one still recorded, one more Refresh is needed to
    // clear the focus.
    if (scopes_.empty() && !hasCurrent_) return;
    Refresh();
    InputService* input = world_.FindService<InputService>();
    if (!focused() || !input) {
        // Forgets the repeat, so a direction still held when a window opens counts as a new one.
        repeatDir_ = Dir::None;
        return;
    }
    const float dt = world_.clock().unscaledDeltaTime;
    const Selectable* before = focus_.get();
    auto pressed = [&](std::string_view control) { return std::find(presses.begin(), presses.end(), control) != presses.end(); };

    // A shift pressed in the same frame counts as held: a quick Shift+Tab may be released by the
    // time the frame reads the keys.
    auto shift = [&](std::string_view key) { return input->GetKey(key) || input->GetKeyDown(key); };
    if (pressed("tab")) Step(shift("leftShift") || shift("rightShift") ? -1 : 1);

    // Both are read before the arrows are consumed further down.
    Dir now = PressedDirection();
    Dir held = HeldDirection();
    // A new press moves at once and starts the longer delay. A changed held direction, such as a
    // stick being tilted, does the same. Holding on repeats after the delay, at most once a frame.
    if (now != Dir::None) {
        Move(now);
        repeatDir_ = now;
        repeatLeft_ = kRepeatDelay;
    } else if (held == Dir::None) {
        repeatDir_ = Dir::None;
    } else if (held != repeatDir_) {
        Move(held);
        repeatDir_ = held;
        repeatLeft_ = kRepeatDelay;
    } else if ((repeatLeft_ -= dt) <= 0.f) {
        Move(held);
        // Added rather than assigned, so the overshoot carries over: 0.01 s late makes the next
        // repeat due 0.01 s sooner.
        repeatLeft_ += kRepeatInterval;
    }
    if (focus_.get() != before) {
        // The player has chosen, so a first focus that arrives late must no longer pull the focus
        // away.
        awaitFirst_ = false;
        if (const Item* i = FindItem(focus_.get())) focusCentre_ = i->centre;
        if (Selectable* f = focus_.get()) ScrollListTo(*f);
    }
    // Consumed even if the focus found nowhere to go, so arrows do not also steer other things
    // while a widget is focused.
    for (const char* key : {"upArrow", "downArrow", "leftArrow", "rightArrow"}) Consume(true, key);
    for (const char* button : {"dpad/up", "dpad/down", "dpad/left", "dpad/right"}) Consume(false, button);

    // Runs after the moves, so a direction and a submit in one frame act on the newly focused
    // widget. If submit and cancel arrive together, submit wins.
    if (pressed("enter") || pressed("numpadEnter") || pressed("buttonSouth"))
        Submit();
    else if (pressed("escape") || pressed("buttonEast"))
        Cancel();
}

void FocusNavigator::LateUpdate() {
    if (scopes_.empty() && !hasCurrent_) {
        HideOutline();
        return;
    }
    // Repeated late in the frame so the outline follows what was opened, closed or moved since
    // BeginFrame.
    Refresh();
    if (focused())
        ShowOutline();
    else
        HideOutline();
}

void FocusNavigator::HideOutline() {
    // Switched off rather than destroyed, so the next ShowOutline can use it again.
    if (Object* o = outline_.get(); o && o->activeSelf()) o->SetActive(false);
}

// Places four thin images around the focused widget's box on its root canvas. Without a focus, a
// canvas or a frame, the outline is hidden.
void FocusNavigator::ShowOutline() {
    Selectable* s = focused();
    Canvas* canvas = s ? RootCanvasOf(s->object()) : nullptr;
    Vec2 lo, hi;
    if (!canvas || !FrameBox(s->object(), lo, hi)) {
        HideOutline();
        return;
    }
    // Only the part a mask above lets show (a row of a drop-down list).
    for (const Object* o = s->object().parent(); o; o = o->parent()) {
        const RectMask* mask = FirstComponent<RectMask>(*o);
        Vec2 mlo, mhi;
        if (!mask || !mask->enabled() || !FrameBox(*o, mlo, mhi)) continue;
        // Cut to the overlap with each mask on the way up, so nested masks all count.
        lo = {std::max(lo.x, mlo.x), std::max(lo.y, mlo.y)};
        hi = {std::min(hi.x, mhi.x), std::min(hi.y, mhi.y)};
    }
    Object& root = canvas->object();
    Object* outline = outline_.get();
    // Built on first use, and again if it was destroyed along with the canvas that held it.
    if (!outline) {
        outline = &world_.CreateObject("FocusOutline", &root);
        outline->AddComponent<RectTransform>();
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            Object& edge = world_.CreateObject(side, outline);
            edge.AddComponent<RectTransform>();
            // The edges take no hits; otherwise the outline, lying on top, could cover a widget in
            // the very check that keeps it focusable.
            edge.AddComponent<Image>(ImageDef{.color = kOutlineColor, .raycastTarget = false});
        }
        outline_ = outline;
    } else if (outline->parent() != &root) {
        outline->SetParent(&root, false);
    }
    // Kept as the last child so it is drawn over what was added to the canvas since.
    if (outline->GetSiblingIndex() != static_cast<int>(root.children().size()) - 1) outline->SetAsLastSibling();
    if (!outline->activeSelf()) outline->SetActive(true);

    // Around the widget's box, in the canvas root's units.
    RectFrame frame = canvas->RootFrame();
    Affine2 toRoot = frame.toPixels.Inverse();
    Vec2 a = toRoot.Apply(lo), b = toRoot.Apply(hi);
    // Sorted again, because the inverse transform may swap the corners.
    Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
    // Divided by the canvas scale to keep the same thickness in window pixels: at scale 2 it is
    // half as many units. The floor avoids dividing by zero.
    const float t = kOutlinePixels / std::max(0.01f, canvas->scaleFactor());
    auto* box = outline->GetComponent<RectTransform>();
    box->SetAnchorMin({0.5f, 0.5f});
    box->SetAnchorMax({0.5f, 0.5f});
    // With the pivot at the lower left, the position below is that corner, moved out by t; the
    // size then gains t on both sides, so 100 units with t = 3 become 106.
    box->SetPivot({0.f, 0.f});
    box->SetAnchoredPosition({min.x - t, min.y - t});
    box->SetSizeDelta({max.x - min.x + 2.f * t, max.y - min.y + 2.f * t});
    struct Edge {
        Vec2 anchorMin, anchorMax, pivot, size;
    };
    // In the order the children were created: top, bottom, left, right. Each edge stretches along
    // its side through its anchors, where a size of 0 adds nothing, and is t thick the other way.
    const Edge edges[] = {{{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, t}},
                          {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, t}},
                          {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {t, 0.f}},
                          {{1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {t, 0.f}}};
    // It fades with the window it frames.
    Color colour = kOutlineColor;
    colour.a *= GroupStateOf(s->object()).alpha;
    const auto& children = outline->children();
    // The child count is checked too, so a missing edge does not lead past the end.
    for (std::size_t i = 0; i < 4 && i < children.size(); ++i) {
        if (auto* image = children[i]->GetComponent<Image>()) image->SetColor(colour);
        auto* rt = children[i]->GetComponent<RectTransform>();
        rt->SetAnchorMin(edges[i].anchorMin);
        rt->SetAnchorMax(edges[i].anchorMax);
        rt->SetPivot(edges[i].pivot);
        rt->SetAnchoredPosition({});
        rt->SetSizeDelta(edges[i].size);
    }
}

}  // namespace Duskreach::Engine

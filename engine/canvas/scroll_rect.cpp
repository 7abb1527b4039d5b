/*
 * Moves a content element within the range its size allows and keeps the scrollbars and listeners
 * in step with it. Drags, wheel steps, scrollbar changes and calls from code all end in
 * MoveContent, which clamps the offset, places the content, updates the bars and then reports a
 * real change. Because the content hangs from the top left, its x offset runs from 0 down to
 * -Range().x and its y offset from 0 up to Range().y.
 */
#include "engine/canvas/scroll_rect.h"

#include "engine/core/object.h"

#include <algorithm>

namespace Duskreach::Engine {

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    if (content) {
        // A view that only scrolls vertically gives the content its width.
        content->SetAnchorMin({0.f, 1.f});
        content->SetAnchorMax({def_.horizontal ? 0.f : 1.f, 1.f});
        content->SetPivot({0.f, 1.f});
    }
    // Clamps the position the content already had under its new anchors and pivot, and brings the
    // scrollbars up to date.
    MoveContent(content ? content->anchoredPosition() : Vec2{});
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    hbar_ = s;
    if (s) s->onValueChanged.AddListener([this](float v) {
        // syncing_ is true while SyncScrollbars writes to the bar; without this test that write
        // would come back here as a move and start another sync.
        if (!syncing_) SetHorizontalNormalizedPosition(v);
    });
    SyncScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    vbar_ = s;
    if (s) s->onValueChanged.AddListener([this](float v) {
        if (!syncing_) SetVerticalNormalizedPosition(v);
    });
    SyncScrollbars();
}

Vec2 ScrollRect::Range() const {
    const RectTransform* c = content_.get();
    if (!c) return {};
    RectFrame view, content;
    const Object& viewObject = viewport_ ? viewport_->object() : object();
    if (!ResolveFrame(viewObject, view) || !c->Resolve(content)) return {};
    return {std::max(0.f, content.rect.width - view.rect.width), std::max(0.f, content.rect.height - view.rect.height)};
}

Vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content_.get();
    if (!c) return {0.f, 1.f};
    Vec2 r = Range();
    Vec2 p = c->anchoredPosition();
    // With a range of 200 and an offset of 50 the vertical value is 1 - 50 / 200 = 0.75. An axis
    // with no range reports its start, left or top, which also avoids dividing by zero.
    return {r.x > 0.f ? std::clamp(-p.x / r.x, 0.f, 1.f) : 0.f, r.y > 0.f ? std::clamp(1.f - p.y / r.y, 0.f, 1.f) : 1.f};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    Vec2 r = Range();
    MoveContent({-std::clamp(n.x, 0.f, 1.f) * r.x, (1.f - std::clamp(n.y, 0.f, 1.f)) * r.y});
}

void ScrollRect::MoveContent(Vec2 offset) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vec2 r = Range();
    Vec2 before = c->anchoredPosition();
    // An axis that is switched off is pinned to 0 whatever offset is asked for.
    Vec2 next{def_.horizontal ? std::clamp(offset.x, -r.x, 0.f) : 0.f, def_.vertical ? std::clamp(offset.y, 0.f, r.y) : 0.f};
    c->SetAnchoredPosition(next);
    // The bars are updated even when the offset stays the same, since the content or view size may
    // have changed, and before the event, so listeners find them already matching.
    SyncScrollbars();
    if (next != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SyncScrollbars() {
    syncing_ = true;
    Vec2 n = normalizedPosition();
    RectFrame view, content;
    const Object& viewObject = viewport_ ? viewport_->object() : object();
    bool sized = content_ && ResolveFrame(viewObject, view) && content_->Resolve(content);
    if (Scrollbar* h = hbar_.get()) {
        h->SetValue(n.x);
        // The handle covers the visible share of the content: a view of 300 over a width of 1200
        // gives 0.25, and content that fits gives 1.
        if (sized && content.rect.width > 0.f) h->SetSize(std::min(1.f, view.rect.width / content.rect.width));
    }
    if (Scrollbar* v = vbar_.get()) {
        v->SetValue(n.y);
        if (sized && content.rect.height > 0.f) v->SetSize(std::min(1.f, view.rect.height / content.rect.height));
    }
    syncing_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!c) return;
    RectFrame f;
    if (!ResolveFrame(object(), f)) return;
    // The pointer's move in canvas units (screen and canvas y both run up; pixels run down).
    Vec2 d = f.toPixels.Inverse().ApplyVector({e.delta.x, -e.delta.y});
    MoveContent(c->anchoredPosition() + d);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!c) return;
    // A step up on the wheel (y = 1) at sensitivity 40 lowers the y offset by 40, towards 0, which
    // shows the top.
    Vec2 step{-e.scrollDelta.x * def_.scrollSensitivity, -e.scrollDelta.y * def_.scrollSensitivity};
    if (!def_.vertical) step = {step.y, 0.f};  // a horizontal view scrolls sideways with the wheel
    MoveContent(c->anchoredPosition() + step);
}

}  // namespace Duskreach::Engine

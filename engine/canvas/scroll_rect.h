#pragma once
// A scroll view: a content element moved inside a viewport (which clips it) by dragging, by
// the wheel, by its scrollbars or by code. The content hangs from the viewport's top left.
// Normalised positions: horizontal 0 = left edge shown, vertical 1 = top shown.
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/scrollbar.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

namespace Duskreach::Engine {

struct ScrollRectDef {
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.f;  // canvas units per wheel step
};

class ScrollRect : public Component, public PointerHandler {
public:
    explicit ScrollRect(const ScrollRectDef& def = {}) : def_(def) {}

    void SetContent(RectTransform* content);
    RectTransform* content() const { return content_.get(); }
    // The clipping element; this object's own rectangle unless set.
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    void SetHorizontalScrollbar(Scrollbar* s);
    void SetVerticalScrollbar(Scrollbar* s);

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    UiEvent<Vec2> onValueChanged;

    unsigned pointerEvents() const override { return kBeginDrag | kDrag | kEndDrag | kScroll; }
    void OnDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    // How far the content can move on each axis, in canvas units (0 when it fits).
    Vec2 Range() const;
    void MoveContent(Vec2 offset);
    void SyncScrollbars();

    ScrollRectDef def_;
    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    Handle<Scrollbar> hbar_;
    Handle<Scrollbar> vbar_;
    bool syncing_ = false;
};

}  // namespace Duskreach::Engine

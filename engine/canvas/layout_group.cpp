/*
 * Lays out the active children that have a RectTransform, in child order, by overwriting their
 * anchors, size and position. Arrange resolves this element's own rectangle, gathers the children,
 * then places them as grid cells or along one axis while working out the extent they take up. With
 * fitContent that extent becomes this element's size at the very end, so the children were placed
 * by the rectangle from before the resize.
 */
#include "engine/canvas/layout_group.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/render/detail/component_as.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

void LayoutGroup::Arrange() {
    RectTransform* self = Detail::FirstComponent<RectTransform>(object());
    RectFrame frame;
    if (!ResolveFrame(object(), frame)) return;
    Rect r = frame.rect;
    std::vector<RectTransform*>& items = items_;
    items.clear();
    for (Object* child : object().children())
        if (child->activeSelf())
            if (RectTransform* rt = Detail::FirstComponent<RectTransform>(*child)) items.push_back(rt);

    // Children are placed from the top left corner of this element.
    auto place = [&](RectTransform& rt, float left, float top, float w, float h) {
        // With both anchors on one point the size delta is the whole size. The position says where
        // the pivot goes: left 10, width 100 and pivot.x 0.5 give x = 60; top 10, height 40 and
        // pivot.y 0.5 give y = -30.
        rt.SetAnchorMin({0.f, 1.f});
        rt.SetAnchorMax({0.f, 1.f});
        Vec2 pivot = rt.pivot();
        rt.SetSizeDelta({w, h});
        rt.SetAnchoredPosition({left + w * pivot.x, -top - h * (1.f - pivot.y)});
    };
    float innerW = r.width - def_.paddingLeft - def_.paddingRight;
    float innerH = r.height - def_.paddingTop - def_.paddingBottom;
    float extent = 0.f;
    if (def_.axis == LayoutAxis::Grid) {
        float cw = def_.cellSize.x, ch = def_.cellSize.y;
        // Each cell but the last is followed by a spacing, so one spacing is added to the width:
        // 320 wide, cells of 100 and spacing 10 give floor(330 / 110) = 3 columns.
        int cols = def_.columns > 0 ? def_.columns
                                    : std::max(1, static_cast<int>(std::floor((innerW + def_.spacing) / (cw + def_.spacing))));
        for (std::size_t i = 0; i < items.size(); ++i) {
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            place(*items[i], def_.paddingLeft + col * (cw + def_.spacing), def_.paddingTop + row * (ch + def_.spacing), cw, ch);
        }
        int rows = items.empty() ? 0 : (static_cast<int>(items.size()) + cols - 1) / cols;
        extent = def_.paddingTop + def_.paddingBottom + rows * ch + std::max(0, rows - 1) * def_.spacing;
    } else {
        bool vertical = def_.axis == LayoutAxis::Vertical;
        float at = vertical ? def_.paddingTop : def_.paddingLeft;
        for (RectTransform* rt : items) {
            Vec2 size = rt->sizeDelta();
            if (vertical) {
                float w = def_.expandCrossAxis ? innerW : size.x;
                place(*rt, def_.paddingLeft, at, w, size.y);
                at += size.y + def_.spacing;
            } else {
                float h = def_.expandCrossAxis ? innerH : size.y;
                place(*rt, at, def_.paddingTop, size.x, h);
                at += size.x + def_.spacing;
            }
        }
        // Takes back the spacing added after the last child; with no children the extent is just
        // the padding.
        if (!items.empty()) at -= def_.spacing;
        extent = at + (vertical ? def_.paddingBottom : def_.paddingRight);
    }
    if (def_.fitContent && self) {
        int axis = def_.axis == LayoutAxis::Horizontal ? 0 : 1;
        self->SetSizeWithCurrentAnchors(axis, extent);
    }
}

}  // namespace Duskreach::Engine

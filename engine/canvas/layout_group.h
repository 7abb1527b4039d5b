#pragma once
// Places the active children of an element in a column, a row or a grid, from the top left,
// with padding and spacing; optionally grows the element to fit them (list contents of
// scroll views, inventory grids).
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace Duskreach::Engine {

class RectTransform;

enum class LayoutAxis { Vertical, Horizontal, Grid };

struct LayoutGroupDef {
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0.f;
    float paddingLeft = 0.f, paddingRight = 0.f, paddingTop = 0.f, paddingBottom = 0.f;
    // Vertical and horizontal: children span the cross axis when true, else keep their size.
    bool expandCrossAxis = true;
    Vec2 cellSize{100.f, 100.f};  // grid
    int columns = 0;              // grid: 0 fits as many as the width allows
    bool fitContent = false;      // grow this element along the main axis to hold the children
};

class LayoutGroup : public CloneableComponent<LayoutGroup> {
public:
    explicit LayoutGroup(const LayoutGroupDef& def = {}) : def_(def) {}
    LayoutGroup(const LayoutGroup& o) : CloneableComponent(o), def_(o.def_) {}
    LayoutGroupDef& settings() { return def_; }
    void Arrange();

private:
    LayoutGroupDef def_;
    // Arrange runs for every pointer query and drawing; its list keeps its room.
    std::vector<RectTransform*> items_;
};

}  // namespace Duskreach::Engine

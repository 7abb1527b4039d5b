#pragma once
// Renderers under a sorting group sort as one unit, at the group's layer and order; inside the
// group their own orders apply. Floating texts use one per text to stay above the world.
#include "engine/core/component.h"

namespace Duskreach::Engine {

class SortingGroup : public CloneableComponent<SortingGroup> {
public:
    SortingGroup() = default;
    explicit SortingGroup(int order, int layer = 0) : sortingOrder_(order), sortingLayer_(layer) {}
    SortingGroup(const SortingGroup& o) : CloneableComponent(o), sortingOrder_(o.sortingOrder_), sortingLayer_(o.sortingLayer_) {}

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }

protected:
    // Enabled groups join the RenderService, which then looks for groups only above the
    // renderers under one.
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    int sortingLayer_ = 0;
};

}  // namespace Duskreach::Engine

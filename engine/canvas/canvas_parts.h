#pragma once
// What the canvas walks (drawing, layout, pointer hits) look for on each object of an interface
// tree, found with one cached lookup of each component's type instead of one per kind.
#include "engine/core/object.h"

namespace Duskreach::Engine {

class RectTransform;
class RectMask;
class LayoutGroup;
class Graphic;
class CanvasGroup;

struct CanvasParts {
    const RectTransform* rect = nullptr;  // the first of each
    const RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    Graphic* graphic = nullptr;
    const CanvasGroup* group = nullptr;
    // Another graphic or group after the first: walk the components for them all.
    bool moreGraphics = false;
    bool moreGroups = false;
};

CanvasParts PartsOf(const Object& object);

// Each graphic, then each group, of an object in component order.
template <class Visit>
void ForEachGraphic(const Object& o, const CanvasParts& parts, Visit&& visit);
template <class Visit>
void ForEachGroup(const Object& o, const CanvasParts& parts, Visit&& visit);

}  // namespace Duskreach::Engine

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/render/detail/component_as.h"

namespace Duskreach::Engine {

template <class Visit>
void ForEachGraphic(const Object& o, const CanvasParts& parts, Visit&& visit) {
    if (!parts.moreGraphics) {
        if (parts.graphic) visit(*parts.graphic);
        return;
    }
    for (const auto& c : o.components())
        if (Graphic* g = Detail::ComponentAs<Graphic>(c.get())) visit(*g);
}

template <class Visit>
void ForEachGroup(const Object& o, const CanvasParts& parts, Visit&& visit) {
    if (!parts.moreGroups) {
        if (parts.group) visit(*parts.group);
        return;
    }
    for (const auto& c : o.components())
        if (const CanvasGroup* g = Detail::ComponentAs<CanvasGroup>(c.get())) visit(*g);
}

}  // namespace Duskreach::Engine

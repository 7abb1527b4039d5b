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

#include <type_traits>

namespace Duskreach::Engine {
namespace Detail {

template <class T, class Visit>
void ForEachPart(const Object& o, T* first, bool more, Visit& visit) {
    if (!more) {
        if (first) visit(*first);
        return;
    }
    for (const auto& c : o.components())
        if (T* t = ComponentAs<std::remove_const_t<T>>(c.get())) visit(*t);
}

}  // namespace Detail

template <class Visit>
void ForEachGraphic(const Object& o, const CanvasParts& parts, Visit&& visit) {
    Detail::ForEachPart<Graphic>(o, parts.graphic, parts.moreGraphics, visit);
}

template <class Visit>
void ForEachGroup(const Object& o, const CanvasParts& parts, Visit&& visit) {
    Detail::ForEachPart<const CanvasGroup>(o, parts.group, parts.moreGroups, visit);
}

}  // namespace Duskreach::Engine

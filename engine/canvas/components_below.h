#pragma once
// Object::GetComponentsInChildren through the cached type lookup: the interface asks it of whole
// windows every frame (the focus's widgets, a button's texts), where dynamic_cast per component
// costs more than the rest of the question.
#include "engine/core/object.h"
#include "engine/render/detail/component_as.h"

#include <vector>

namespace Duskreach::Engine {

// Self, then the descendants depth first, into out (not cleared); inactive ones only when asked.
template <class T>
void AppendComponentsBelow(const Object& o, std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (T* t = Detail::ComponentAs<T>(c.get())) out.push_back(t);
    for (const Object* child : o.children()) AppendComponentsBelow(*child, out, includeInactive);
}

}  // namespace Duskreach::Engine

/*
 * Combines a component's own enabled flag with its object's state; a flag changed before
 * attachment is stored without telling a world.
 */
#include "engine/component.h"

#include "engine/object.h"
#include "engine/world.h"

namespace Duskreach::Engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->world().RefreshHooks(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroying() && object_->activeInHierarchy();
}

}  // namespace Duskreach::Engine

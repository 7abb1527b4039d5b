/*
 * Turns a component on or off and sorts its event connections by when they must end.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->world().RefreshHooks(*this);
}

void Component::Keep(Connection connection) {
    // Tests the hook state, not enabled_, which is already true by default before OnEnable has
    // run.
    if (hooksEnabled())
        enabledConnections_.Add(std::move(connection));
    else
        connections_.Add(std::move(connection));
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroying() && object_->activeInHierarchy();
}

}  // namespace Duskreach::Engine

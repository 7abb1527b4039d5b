/*
 * Ties a window's enabled state to its place among the navigator's scopes.
 */
#include "engine/canvas/focus_scope.h"

#include "engine/canvas/focus_navigator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

void FocusScope::OnEnable() { object().world().GetService<FocusNavigator>().Add(*this); }

// Looks the navigator up instead of requesting it, so with none present there is nothing to leave.
void FocusScope::OnDisable() {
    if (FocusNavigator* navigator = object().world().FindService<FocusNavigator>()) navigator->Remove(*this);
}

}  // namespace Duskreach::Engine

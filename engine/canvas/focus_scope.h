#pragma once
// A window that the keyboard and the gamepad can work: while it is shown and top-most, Tab and
// the arrows (the d-pad, the left stick) move the focus among its widgets, Enter (the south
// button) uses the focused one and Escape (the east button) goes back. The HUD has no scope, so
// play keeps those keys.
#include "engine/canvas/selectable.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <functional>

namespace Duskreach::Engine {

class FocusScope : public CloneableComponent<FocusScope> {
public:
    FocusScope() = default;
    FocusScope(const FocusScope& o) : CloneableComponent(o), onCancel(o.onCancel) {}

    // Escape or the east button while this scope has the focus; none leaves the keys alone.
    std::function<void()> onCancel;
    // Where the focus starts when the scope comes up; the first widget in reading order if none.
    Handle<Selectable> firstFocus;

protected:
    // Joins the world's focus navigator while enabled (making it on first use).
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Duskreach::Engine

#pragma once
// A full-screen screen the HUD switcher opens by its group. It closes itself and, once it is
// gone, announces the close with GameStaticEvents::InvokeHideHUD and its group.
#include "foundation/shared/hud_category.h"

namespace Duskreach::UI {

class IHUDisplayable {
public:
    virtual ~IHUDisplayable() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual HudCategory GetCategory() const = 0;
};

}  // namespace Duskreach::UI

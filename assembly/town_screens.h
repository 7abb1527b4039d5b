#pragma once
// The town's screens, one row each: what a town character opens. The town scene builds every row
// under its root, gives the windows to its HUD switcher and opens a row's screen with
// GameStaticEvents::InvokeShowHUD(category). A new town screen is one more row here.
#include "engine/core/object.h"
#include "foundation/shared/hud_category.h"
#include "ui/hud_switcher_layout.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Duskreach::UI {
class HUDisplayManager;
class RequestMessageUI;
}  // namespace Duskreach::UI

namespace Duskreach {

struct TownScreen {
    UI::HudCategory category = UI::HudCategory::None;
    // The UI_Strings key of the button that opens it in the town's menu.
    std::string_view labelKey;
    // The request windows it raises; a kind two rows share is made once.
    std::vector<UI::RequestWindowDef> windows;
    // Builds the screen under root; returns the object carrying its IHUDisplayable.
    std::function<Engine::Object&(Engine::Object& root)> build;
    // Binds its request windows' confirm buttons once the switcher exists; may be empty.
    std::function<void(Engine::Object& screen, UI::HUDisplayManager& hud)> connect;
};

const std::vector<TownScreen>& TownScreens();

// The switcher's request window of a kind; null if the scene has none.
UI::RequestMessageUI* FindRequestWindow(UI::HUDisplayManager& hud, Meta::RequestType type);

}  // namespace Duskreach

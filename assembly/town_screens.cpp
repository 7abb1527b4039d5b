#include "assembly/town_screens.h"

#include "engine/canvas/button.h"
#include "ui/hud_display_manager.h"
#include "ui/inventory_commands_ui.h"
#include "ui/inventory_screen_layout.h"
#include "ui/request_message_ui.h"

namespace Duskreach {

namespace {

// The confirm button of a request kind carries out press.
void OnConfirm(UI::HUDisplayManager& hud, Meta::RequestType type, std::function<void()> press) {
    if (UI::RequestMessageUI* window = FindRequestWindow(hud, type))
        if (Engine::Button* yes = window->confirmButton.get()) yes->onClick.AddListener(std::move(press));
}

TownScreen InventoryScreen() {
    return {.category = UI::HudCategory::Inventory,
            .labelKey = "Inventory",
            .windows = {{.type = Meta::RequestType::DeleteItemRequest, .confirm = true},
                        {.type = Meta::RequestType::DeleteGearRequest, .confirm = true}},
            .build = [](Engine::Object& root) -> Engine::Object& { return UI::BuildInventoryScreen(root).object(); },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    Engine::Handle<UI::InventoryCommandsUI> inventory = screen.GetComponent<UI::InventoryCommandsUI>();
                    for (Meta::RequestType type : {Meta::RequestType::DeleteItemRequest, Meta::RequestType::DeleteGearRequest})
                        OnConfirm(hud, type, [inventory] {
                            if (UI::InventoryCommandsUI* s = inventory.get()) s->MoveSelectedToBin();
                        });
                }};
}

}  // namespace

const std::vector<TownScreen>& TownScreens() {
    static const std::vector<TownScreen> screens = {
        InventoryScreen(),
    };
    return screens;
}

UI::RequestMessageUI* FindRequestWindow(UI::HUDisplayManager& hud, Meta::RequestType type) {
    for (const Engine::Handle<UI::RequestMessageUI>& window : hud.requestMessages)
        if (UI::RequestMessageUI* w = window.get(); w && w->requestType == type) return w;
    return nullptr;
}

}  // namespace Duskreach

#include "items/town_payments.h"

#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "items/equipable_gear.h"
#include "items/items.h"

namespace Duskreach::Items {

using Foundation::GameStaticEvents;

void TownPayments::ShowRewardedVideo(const std::string& placement, std::function<void()> onSuccess,
                                     std::function<void()> onFailure) {
    if (showRewardedVideo)
        showRewardedVideo(placement, std::move(onSuccess), std::move(onFailure));
    else if (onFailure)
        onFailure();
}

void TownPayments::VideoFailed() {
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Error);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::PopupMessage,
                                                Foundation::Utils::LocalizeString("LoadAdError", "UI_Strings"));
}

void TownPayments::SaveAccount() {
    if (!Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
}

std::string TownPayments::GearName(const std::string& gearId) {
    if (auto gear = Items::TryGetGear(gearId)) return gear->DisplayName();
    return gearId;
}

}  // namespace Duskreach::Items

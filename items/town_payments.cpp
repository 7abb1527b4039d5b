/*
 * Links town features to rewarded videos, player messages, saving and gear names. Each static
 * function picks the first service available and has a fallback for when there is none, so it also
 * works in a scene without an advertisement manager.
 */
#include "items/town_payments.h"

#include "engine/save/save_system.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "items/equipable_gear.h"
#include "items/items.h"

namespace Duskreach::Items {

using Foundation::GameStaticEvents;

// The hook wins over the manager. With neither, onFailure runs inside this call, before it
// returns, so the caller's state must be ready by then.
void TownPayments::ShowRewardedVideo(const std::string& placement, std::function<void()> onSuccess,
                                     std::function<void()> onFailure) {
    if (showRewardedVideo)
        showRewardedVideo(placement, std::move(onSuccess), std::move(onFailure));
    else if (Foundation::AdsManager* ads = Foundation::AdsManager::TryInstance())
        ads->ShowRewardedVideo(placement, std::move(onSuccess), std::move(onFailure));
    else if (onFailure)
        onFailure();
}

void TownPayments::VideoFailed() {
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Error);
    const std::string text = Foundation::Utils::LocalizeString("LoadAdError", "UI_Strings");
    if (Foundation::AdsManager* ads = Foundation::AdsManager::TryInstance())
        ads->PopupMessage(text);
    else
        GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::PopupMessage, text);
}

void TownPayments::SaveAccount() {
    if (!Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
}

// An unknown id is returned as it is, so the text still names something.
std::string TownPayments::GearName(const std::string& gearId) {
    if (auto gear = Items::TryGetGear(gearId)) return gear->DisplayName();
    return gearId;
}

}  // namespace Duskreach::Items

/*
 * Pays out a wheel reward: inventory kinds go through the grant callback, Rozuvov through an
 * event, and each success shows a message. Kinds granted before a failing one stay granted, since
 * nothing is rolled back.
 */
#include "meta/ads_reward_so.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

namespace {
void Message(const std::string& text) { GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, text); }
}  // namespace

void AdsRewardSO::ProcessReward() const {
    const std::string prefix = Foundation::Utils::LocalizeString("Obtained", "UI_Strings");
    const auto give = [&](Kind kind, const std::string& id, const char* label) {
        // With no callback connected the result is empty, which is handled just like an unknown
        // id.
        std::optional<Granted> granted = grant ? grant(kind, id, binded) : std::nullopt;
        if (!granted) {
            Engine::Log::Error("{}: {} with ID {} not found in the inventory.", name, label, id);
            return false;
        }
        Message(prefix + ":\n<color=#" + Foundation::HexFromRarity(granted->rarity) + ">" + granted->name + " x1</color>");
        return true;
    };
    if (itemReward && !give(Kind::Item, itemId, "Item")) return;
    if (catalyst && !give(Kind::Catalyst, catalystId, "Catalyst")) return;
    if (rozuvovReward) {
        // Sorting the two ends lets designer data name them in either order.
        const int low = std::min(rozuvovAmountMin, rozuvovAmountMax);
        const int high = std::max(rozuvovAmountMin, rozuvovAmountMax);
        // Both ends can come; the upper one is exclusive in the engine's draw.
        const int amount = high == std::numeric_limits<int>::max() ? Engine::Random::Range(low, high) : Engine::Random::Range(low, high + 1);
        GameStaticEvents::InvokeRozuvovGainedEvent(amount);
        Message(prefix + ":\n" + std::to_string(amount) + " Rozuvov");
    }
    if (gearReward && !give(Kind::Gear, gearId, "Gear")) return;
    // The last kind, so its result has nothing left to stop.
    if (soulbinderReward) give(Kind::SoulBinder, soulbinderId, "SoulBinder");
}

}  // namespace Duskreach::Meta

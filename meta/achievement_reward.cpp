// Granting an achievement stage's reward: the only part of the achievements that touches the
// inventories.
#include "meta/achievement_so.h"

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;
using Foundation::Utils;

namespace {

std::string Claimed() { return Utils::LocalizeString("AchievClaimed", "Achievement_Strings"); }

// C, ":\n<color=#RRGGBB>", name[, grade], " x", n, "</color>"
std::string ItemLine(const Items::InventoryUnit& item, int quantity, bool withGrade) {
    // The separating space belongs to the grade, so an item without one leaves no double space:
    // "Name A x3" or "Name x3".
    std::string grade = withGrade && !item.itemGrade.empty() ? " " + item.itemGrade : std::string();
    return Claimed() + ":\n<color=#" + Foundation::HexFromRarity(item.itemRarity) + ">" + item.DisplayName() + grade +
           " x" + std::to_string(quantity) + "</color>";
}

void Show(const std::string& text) { GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, text); }

// Returns false so that a failed lookup can log and leave GetReward in one statement.
bool NotFound(const char* what, const std::string& id) {
    Engine::Log::Warning("{}{} not found.", what, id);
    return false;
}

}  // namespace

// True means the reward was handed out and its message requested. Each lookup is checked before an
// inventory is touched, so false means nothing was granted. The quantity field counts only for the
// Item case; soul binders, gear and blueprints are granted singly.
bool AchievementReward::GetReward() const {
    switch (rewardType) {
        case RewardType::None:
            return false;
        case RewardType::Rozuvov:
            // The currency is granted by raising the event alone; no inventory is called from
            // here.
            GameStaticEvents::InvokeRozuvovGainedEvent(rozuvovAmount);
            Show(Engine::Format("{0}:\n{1} Rozuvov", Claimed(), rozuvovAmount));
            return true;
        case RewardType::Item: {
            const auto item = Items::Items::TryGetItem(itemId);
            if (!item) return NotFound("Item with ID ", itemId);
            Items::InventoriesManager::Instance().AddItem(*item, quantity);
            Show(ItemLine(*item, quantity, true));
            return true;
        }
        case RewardType::SoulBinder: {
            const auto item = Items::Items::TryGetItem(soulbinderId);
            // The cast gives null both when the id is unknown and when it names an item of another
            // kind, so one check covers both.
            const auto* binder = dynamic_cast<const Items::SoulBinder*>(item.get());
            if (!binder) return NotFound("SoulBinder with ID ", soulbinderId);
            // The looked-up item is const, so the id and affix are changed on a clone.
            std::shared_ptr<Items::SoulBinder> copy = binder->Clone();
            copy->AssignNewInstanceId();
            // Clears any affix the clone carried over. This and the new id must precede
            // AddSoulbinder, which is passed both values.
            copy->BindAffix(std::nullopt);
            Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
            inventories.AddSoulbinder(copy->InstanceID, copy->BindedAffix());
            inventories.AddItem(*copy, 1);
            Show(ItemLine(*copy, 1, false));
            return true;
        }
        case RewardType::Gear: {
            const auto gear = Items::Items::TryGetGear(gearId);
            if (!gear) return NotFound("Gear with ID ", gearId);
            std::shared_ptr<Items::EquipableGear> copy = gear->Clone();
            // The new id comes before the piece is owned and added, so both calls see this copy's
            // own identity rather than the one it was cloned with.
            copy->AssignNewInstanceId();
            Items::OwnGearPiece(*copy);
            Items::InventoriesManager::Instance().AddGear(*copy, 1);
            Show(ItemLine(*copy, 1, false));
            return true;
        }
        case RewardType::Blueprint: {
            const auto item = Items::Items::TryGetItem(itemId);
            if (!item) return NotFound("Blueprint item with ID ", itemId);
            // Only the id is stored as a blueprint; the item itself was looked up to prove that
            // the id exists and to supply the name and colour for the message.
            Items::InventoriesManager::Instance().AddBlueprint(itemId);
            GameStaticEvents::InvokeBlueprintAcquiredEvent(itemId);
            Show(ItemLine(*item, 1, false));
            return true;
        }
    }
    // Reached only when rewardType holds a value that no case handles; nothing is granted then.
    return false;
}

}  // namespace Duskreach::Meta

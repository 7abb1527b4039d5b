/*
 * Installs the function that turns a reward kind and id into stock in the inventories and reports
 * the name and rarity of what was given. Items and catalysts are added as the catalogue holds
 * them, while gear and soul binders are copied and given an instance id first. An id that is not
 * found gives an empty result before any inventory changes.
 */
#include "assembly/reward_wheel_grants.h"

#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "meta/ads_reward_so.h"

namespace Duskreach {

using Meta::AdsRewardSO;

void InstallRewardWheelGrants() {
    AdsRewardSO::grant = [](AdsRewardSO::Kind kind, const std::string& id, bool binded) -> std::optional<AdsRewardSO::Granted> {
        Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
        switch (kind) {
            case AdsRewardSO::Kind::Item:
            case AdsRewardSO::Kind::Catalyst: {
                const auto item = Items::Items::TryGetItem(id);
                if (!item) return std::nullopt;
                inventories.AddItem(*item, 1);
                return AdsRewardSO::Granted{item->DisplayName(),
                                            item->itemRarity};
            }
            case AdsRewardSO::Kind::Gear: {
                const auto gear = Items::Items::TryGetGear(id);
                if (!gear) return std::nullopt;
                // The copy keeps the quantity and instance id of this piece off the shared
                // catalogue entry. Both are set before the piece is handed to OwnGearPiece and
                // AddGear.
                std::shared_ptr<Items::InventoryItem> copy = gear->Copy();
                copy->Quantity = 1;
                copy->AssignNewInstanceId();
                const auto& piece = static_cast<const Items::EquipableGear&>(*copy);
                Items::OwnGearPiece(piece);
                inventories.AddGear(piece, 1);
                return AdsRewardSO::Granted{piece.DisplayName(), piece.itemRarity};
            }
            case AdsRewardSO::Kind::SoulBinder: {
                // The cast gives null both for an unknown id and for an item that is not a soul
                // binder, so one check covers both.
                const auto binder = std::dynamic_pointer_cast<const Items::SoulBinder>(Items::Items::TryGetItem(id));
                if (!binder) return std::nullopt;
                std::shared_ptr<Items::SoulBinder> copy = binder->Clone();
                copy->Quantity = 1;
                copy->AssignNewInstanceId();
                // Binding comes before AddSoulbinder, which is passed the bound affix.
                if (binded) copy->BindAffix(std::nullopt);
                inventories.AddSoulbinder(copy->InstanceID, copy->BindedAffix());
                inventories.AddItem(*copy, 1);
                return AdsRewardSO::Granted{copy->DisplayName(), copy->itemRarity};
            }
        }
        return std::nullopt;
    };
}

}  // namespace Duskreach

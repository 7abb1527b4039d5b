#pragma once
// One reward of the reward wheel, designer data: an item, a catalyst, Rozuvov, a gear piece or
// a soul binder. Its name identifies it in the wheel's save record.
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"

#include <functional>
#include <optional>
#include <string>

namespace Duskreach::Meta {

struct AdsRewardSO {
    std::string name;
    Gear::Rarity rarity = Gear::Rarity::Common;
    int weight = 1;
    bool itemReward = false;
    std::string itemId;
    bool rozuvovReward = false;
    int rozuvovAmountMin = 0;
    int rozuvovAmountMax = 0;
    bool soulbinderReward = false;
    std::string soulbinderId;
    bool binded = true;
    bool catalyst = false;
    std::string catalystId;
    bool gearReward = false;
    std::string gearId;

    enum class Kind { Item, Catalyst, Gear, SoulBinder };
    // What the inventories granted: the shown name (with its grade) and rarity.
    struct Granted {
        std::string name;
        Gear::Rarity rarity = Gear::Rarity::Common;
    };
    // Grants one of that kind (a soul binder bound with a fresh affix when asked); none when the
    // id names nothing of that kind. The game's set-up connects it to the inventories.
    static inline std::function<std::optional<Granted>(Kind, const std::string& id, bool binded)> grant;

    // Grants every kind that is set, in the order item, catalyst, Rozuvov, gear, soul binder,
    // each with its message; an unknown id logs and stops the rest.
    void ProcessReward() const;
    // Seconds the slot takes to reveal this reward: 0.4 s for Common up to 2.8 s for Supreme.
    float BurnDuration() const { return (static_cast<float>(rarity) + 1.f) * 0.4f; }
};

DUSKREACH_RECORD(AdsRewardSO, name, rarity, weight, itemReward, itemId, rozuvovReward, rozuvovAmountMin, rozuvovAmountMax,
                 soulbinderReward, soulbinderId, binded, catalyst, catalystId, gearReward, gearId)

}  // namespace Duskreach::Meta

/*
 * Builds ready-made gear definitions and keeps inventories in memory for the gear tests.
 * Definition() fills the level and stat tables with 99 regular entries, so expected values can be
 * worked out by hand. FakeInventories returns whatever a test puts into its public members.
 */
#pragma once
// Gear definitions and a fake set of inventories for the gear tests.
#include "gear/gear_definition.h"
#include "gear/gear_inventories.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Gear::Testing {

// 99 thresholds 100, 200, ... so that level L is reached at 100 L experience.
inline std::vector<float> HundredsTable() {
    std::vector<float> table;
    for (int i = 0; i < 99; ++i) table.push_back(100.f * static_cast<float>(i + 1));
    return table;
}

// Entry i is start + step * i, so Linear(10, 2) gives 56 at level 23.
inline std::vector<float> Linear(float start, float step, int count = 99) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(start + step * static_cast<float>(i));
    return values;
}

inline std::shared_ptr<GearDefinition> Definition(std::string id, Rarity rarity = Rarity::Rare, GearSetType set = GearSetType::None,
                                                  int itemClass = 2) {
    auto gear = std::make_shared<GearDefinition>();
    gear->itemId = id;
    gear->itemName = id;
    gear->itemRarity = rarity;
    gear->itemClass = itemClass;
    gear->gearSet = set;
    gear->gearLevels = HundredsTable();
    // ATK is the additive stat, starting at 10, and CRIT below is the percentage one, starting at
    // 1.
    gear->primaryStatProgression = {Combat::Stats::ATK, Linear(10.f, 2.f), false, false};
    gear->secondaryStatProgression = {Combat::Stats::CRIT, Linear(1.f, 0.5f), true, true};
    return gear;
}

class FakeInventories : public IGearInventories {
public:
    std::map<std::string, std::shared_ptr<const GearDefinition>> database;
    std::vector<HeldGear> equipped;
    std::vector<HeldGear> stored;
    int added = 0;

    std::vector<HeldGear> EquipmentSlots() override { return equipped; }
    std::vector<HeldGear> StoredGear() override { return stored; }
    std::string AddNewPiece(const std::string& itemId) override {
        // One counter serves all items, so ids never repeat: Sword#1 may be followed by Ring#2.
        const std::string id = itemId + "#" + std::to_string(++added);
        stored.push_back({"Bag", id, FindGear(itemId)});
        return id;
    }
    // Ids must match exactly, including case. An unknown one gives null.
    std::shared_ptr<const GearDefinition> FindGear(const std::string& itemId) override {
        const auto it = database.find(itemId);
        return it == database.end() ? nullptr : it->second;
    }
};

}  // namespace Duskreach::Gear::Testing

#pragma once
// One upgrade card of a skill, its value ranges, its malus switch and its draw chances by rarity;
// and the malus table, one row per malus a card of some rarity can carry.
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"
#include "player/skill_upgrade_type.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Items {
class ItemRaritySO;
}

namespace Duskreach::Player {

class SkillModificationSO;

class SkillUpgradeSO {
public:
    std::string icon;
    std::string upgradeName;
    std::string upgradeNameKey;
    bool hasMalusEffect = false;
    Gear::Rarity rarity = Gear::Rarity::None;
    SkillUpgradeType type = SkillUpgradeType::None;
    int baseDamageIncrementMin = 0;
    int baseDamageIncrementMax = 0;
    float cdReductionMin = 0.f, cdReductionMax = 0.f;
    float mpCostReductionMin = 0.f, mpCostReductionMax = 0.f;
    float critChanceIncrementMin = 0.f, critChanceIncrementMax = 0.f;
    float critDamageIncrementMin = 0.f, critDamageIncrementMax = 0.f;
    float damageBonusIncrementMin = 0.f, damageBonusIncrementMax = 0.f;
    float physicalDamageBonusIncrementMin = 0.f, physicalDamageBonusIncrementMax = 0.f;
    float elementalDamageBonusIncrementMin = 0.f, elementalDamageBonusIncrementMax = 0.f;
    float reactionDamageIncrementMin = 0.f, reactionDamageIncrementMax = 0.f;
    float reagentDamageIncrementMin = 0.f, reagentDamageIncrementMax = 0.f;
    std::shared_ptr<const SkillModificationSO> modification, modification02, modification03, modification04;
    std::map<Gear::Rarity, float> chances{{Gear::Rarity::Common, 2.f},  {Gear::Rarity::Uncommon, 5.f},
                                          {Gear::Rarity::Rare, 18.f},   {Gear::Rarity::Epic, 30.f},
                                          {Gear::Rarity::Mythic, 20.f}, {Gear::Rarity::Legendary, 15.f},
                                          {Gear::Rarity::Supreme, 10.f}};

    // The modification the card's type carries; none for the other types.
    const SkillModificationSO* GetModification() const;
    Gear::Rarity GetUpgradeRarity() const { return rarity; }
    // Moves linearly from the item table's chance of the rarity (level 0) to the card's own (level
    // 25) and on past it; never below 0.
    float GetUpgradeRarityChance(int level, const Items::ItemRaritySO& itemRarities) const;
    // The value of a new card: a whole number below the maximum for BaseDamage, a number in the
    // closed range for the other value types, 0 for the rest.
    float RollValue() const;
};

struct SkillUpgradeMalus {
    SkillUpgradeType malusType = SkillUpgradeType::None;
    Gear::Rarity rarity = Gear::Rarity::None;
    std::string upgradeName;
    std::string upgradeNameKey;
    float malusValueMin = 0.f;
    float malusValueMax = 0.f;
};

class SkillUpgradeMalusSO {
public:
    std::vector<SkillUpgradeMalus> malusSet;
    // A row of that rarity with another type, drawn uniformly; none, logged, when there is none.
    const SkillUpgradeMalus* GetRandomMalus(Gear::Rarity rarity, SkillUpgradeType notThisType) const;
};

void from_json(const Engine::Json& json, SkillUpgradeSO& upgrade);
void from_json(const Engine::Json& json, SkillUpgradeMalus& malus);
void from_json(const Engine::Json& json, SkillUpgradeMalusSO& table);
std::shared_ptr<const SkillUpgradeSO> LoadSkillUpgrade(std::string_view address);

}  // namespace Duskreach::Player

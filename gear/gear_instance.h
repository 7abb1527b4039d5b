#pragma once
// One owned gear piece: its item, its cumulative experience and the level that follows from it,
// a primary and a secondary stat read from per-level tables, and up to four rolled affixes.
// Levels are 0-based (shown + 1); the cap is 79 until the level limit is broken, then 98.
#include "gear/gear_bonus_instance.h"
#include "gear/gear_definition.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Duskreach::Gear {

class GearInstance {
public:
    static constexpr int kMaxAffixes = 4;
    static constexpr int kCapLevel = 79;
    static constexpr int kBrokenCapLevel = 98;

    std::string gearInstanceGuid;
    std::shared_ptr<const GearDefinition> gear;
    float gearProgressionExp = 0.f;
    GearSetType gearSetType = GearSetType::None;
    bool isLevelLimitBroken = false;
    std::vector<GearBonusInstance> gearBonuses;

    int GearLevel = 0;
    StatProgression Primary;
    float PrimaryStatValue = 0.f;
    StatProgression Secondary;
    float SecondaryStatValue = 0.f;

    // Rolls the first affix from the gear manager's templates.
    GearInstance(std::string instanceGuid, std::shared_ptr<const GearDefinition> gear, float gearProgressionExp,
                 bool isLevelLimitBroken, StatProgression primary, StatProgression secondary);
    // A saved piece as it was: the record's affixes, nothing rolled (a load leaves the random
    // stream alone).
    static GearInstance Restore(std::string instanceGuid, std::shared_ptr<const GearDefinition> gear, float gearProgressionExp,
                                bool isLevelLimitBroken, StatProgression primary, StatProgression secondary,
                                std::vector<GearBonusInstance> affixes);

    Rarity rarity() const { return gear ? gear->itemRarity : Rarity::Common; }
    const std::vector<float>& levels() const;
    int CapLevel() const;
    float CapThreshold() const;

    // Adds experience (held at the cap threshold) and steps the level up one at a time: the stats
    // follow, every shown tenth level adds an affix, every shown fifth upgrades one, and each
    // step raises OnGearLevelUp. A negative or non-finite amount is refused.
    void GainGearExperience(float exp);
    // Each threshold counts by its whole part and is passed when the experience is not below it.
    int CalculateGearLevel(float exp) const;
    void UpdateGearStats();
    float GetStatValue(Combat::Stats stat, std::span<const float> statLevels) const;

    // A template of the piece's rarity whose stat the piece does not carry yet; none when
    // every one does.
    const GearBonusSO* GetSuitableBonus() const;
    bool AddGearBonus(const GearBonusSO* gearBonus);
    // Upgrades one affix that is not soul-bound.
    void IncrementBonusValue();
    // Hands out a copy of the affix and rolls a replacement with as many upgrades into its
    // slot; with no template left the slot is emptied instead.
    std::optional<GearBonusInstance> ExtractAffix(int index);
    // Adds a copy of the binder's affix, or replaces the slot when four are held.
    void ImbueAffix(const GearBonusInstance* bonus, int index);
    void BreakLevelLimit();

    // Previews and progress for the refiner, the end screen and the tooltip.
    int StageLevel(int xpGain) const;
    float StageXpProgressionPercentage(int xpGain) const;
    float GetMissingExpToLevelUp(std::span<const float> table, float exp, int level) const;
    float GetMissingExpToLevelUp() const { return GetMissingExpToLevelUp(levels(), gearProgressionExp, GearLevel); }
    static int GetExpToNextLevel(std::span<const float> table, int level);
    float GetProgressionPercentage() const;
    float GetMissingXpToMaxLv() const { return CapThreshold() - gearProgressionExp; }

private:
    struct Restoring {};
    GearInstance(Restoring, std::string instanceGuid, std::shared_ptr<const GearDefinition> gear, float gearProgressionExp,
                 bool isLevelLimitBroken, StatProgression primary, StatProgression secondary);
};

}  // namespace Duskreach::Gear

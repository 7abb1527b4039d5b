/*
 * Numbers the kinds of upgrade and modification and the steps of a slot's progress, and gives each
 * number its text name through an EnumNames table. Each enumerator's value is also the position of
 * its name, so the values run from 0 without gaps, and an enum and its table have to change
 * together.
 */
#pragma once
// The kinds of upgrade cards, of skill modifications, and how far a slot has been modified.
#include "engine/core/enum_names.h"

namespace Duskreach::Player {

// Kinds 1 to 10 carry a rolled number, and 11 to 14 each select one of the card's four
// modification slots. RollValue returns 0 for the second group, and GetModification returns null
// for the first.
enum class SkillUpgradeType : int {
    None = 0,
    BaseDamage = 1,
    Cooldown = 2,
    MpCost = 3,
    CriticalChance = 4,
    CriticalDamage = 5,
    DamageBonus = 6,
    PhysicalDamageBonus = 7,
    MagicDamageBonus = 8,
    ReactionDamageBonus = 9,
    ReagentDamageBonus = 10,
    ModificationUpgrade01 = 11,
    ModificationUpgrade02 = 12,
    ModificationUpgrade03 = 13,
    ModificationUpgrade04 = 14,
};
// The last kind of each list: a kind added at the end moves its line along.
inline constexpr SkillUpgradeType kLastSkillUpgradeType = SkillUpgradeType::ModificationUpgrade04;

// The kind does not limit what is read from JSON: a card's other fields are filled whatever its
// kind.
enum class SkillModificationType : int {
    None = 0,
    ModifyAbility = 1,
    AddEffects = 2,
    SwapTargeting = 3,
    InvokeEvent = 4,
    SwapEffect = 5,
    ModifyRange = 6,
    AddInstances = 7,
    UpgradeDamageEffect = 8,
    UpgradeBuffEffect = 9,
    UpgradeBasicAttack = 10,
    UpgradeCostEffect = 11,
    AddAbilityPhase = 12,
    InvokeDamageUpgradeEvent = 13,
    UpgradeValueEffect = 14,
};
inline constexpr SkillModificationType kLastSkillModificationType = SkillModificationType::UpgradeValueEffect;

// A skill slot keeps this as an optional, so having no value and being at Start are two different
// states.
enum class ModificationPhase : int { Start = 0, FirstPhase = 1, SecondPhase = 2, ThirdPhase = 3, FourthPhase = 4, FullyModified = 5 };

}  // namespace Duskreach::Player

namespace Duskreach::Engine {
// A specialization has to be declared in the template's own namespace, hence the switch from
// Player to Engine.
template <>
struct EnumNames<Player::SkillUpgradeType> {
    // MpCost is 3 and its name stands at index 3; a name put in the middle would shift all those
    // after it.
    static constexpr std::string_view names[] = {"None", "BaseDamage", "Cooldown", "MpCost", "CriticalChance",
                                                 "CriticalDamage", "DamageBonus", "PhysicalDamageBonus",
                                                 "MagicDamageBonus", "ReactionDamageBonus", "ReagentDamageBonus",
                                                 "ModificationUpgrade01", "ModificationUpgrade02",
                                                 "ModificationUpgrade03", "ModificationUpgrade04"};
};
template <>
struct EnumNames<Player::SkillModificationType> {
    static constexpr std::string_view names[] = {"None", "ModifyAbility", "AddEffects", "SwapTargeting", "InvokeEvent",
                                                 "SwapEffect", "ModifyRange", "AddInstances", "UpgradeDamageEffect",
                                                 "UpgradeBuffEffect", "UpgradeBasicAttack", "UpgradeCostEffect",
                                                 "AddAbilityPhase", "InvokeDamageUpgradeEvent", "UpgradeValueEffect"};
};
template <>
struct EnumNames<Player::ModificationPhase> {
    static constexpr std::string_view names[] = {"Start", "FirstPhase", "SecondPhase", "ThirdPhase", "FourthPhase",
                                                 "FullyModified"};
};
}  // namespace Duskreach::Engine

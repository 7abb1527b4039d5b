/*
 * Gives the player events fixed numbers and pairs them with text names through an EnumNames
 * specialisation. The enum and the name table are linked by position alone, so a change to one has
 * to be made in the other.
 */
#pragma once
// The player-hub events an ability step can name. Only DodgeActivated, Invincibility, BlockHeal
// and DeathboundActivated are raised by a step.
#include "engine/core/enum_names.h"

namespace Duskreach::Player {

// The values run from 0 without gaps, which lets a value serve as an index into the name table:
// DodgeActivated is 18, and names[18] is "DodgeActivated".
enum class CharacterEventsEnum : int {
    ExperienceGained = 0,
    ExperienceBoosted = 1,
    StatsValueUpdated = 2,
    LevelUp = 3,
    GearChanged = 4,
    SkillPointGained = 5,
    SkillPointAssigned = 6,
    ElementInfused = 7,
    ManaChanged = 8,
    CharacterRevived = 9,
    StatBoostAcquired = 10,
    SkillCooldownChanged = 11,
    CooldownsRefunded = 12,
    AbilityCostChanged = 13,
    ArchGuardianGlyphGained = 14,
    ArchGuardianActivated = 15,
    EldritchAscendantActivated = 16,
    TitanicGraspActivated = 17,
    DodgeActivated = 18,
    Invincibility = 19,
    BlockHeal = 20,
    DeathboundActivated = 21,
};

}  // namespace Duskreach::Player

namespace Duskreach::Engine {
template <>
struct EnumNames<Player::CharacterEventsEnum> {
    // Kept in the order of the enum. A name put in the middle would shift every later one onto the
    // wrong value.
    static constexpr std::string_view names[] = {"ExperienceGained", "ExperienceBoosted", "StatsValueUpdated",
                                                 "LevelUp", "GearChanged", "SkillPointGained", "SkillPointAssigned",
                                                 "ElementInfused", "ManaChanged", "CharacterRevived",
                                                 "StatBoostAcquired", "SkillCooldownChanged", "CooldownsRefunded",
                                                 "AbilityCostChanged", "ArchGuardianGlyphGained",
                                                 "ArchGuardianActivated", "EldritchAscendantActivated",
                                                 "TitanicGraspActivated", "DodgeActivated", "Invincibility",
                                                 "BlockHeal", "DeathboundActivated"};
};
}  // namespace Duskreach::Engine

/*
 * Pairs the passive tags with a table of their names, held in an EnumNames specialisation. The two
 * lists run in the same order, so a tag's number is also the index of its name, and they must be
 * edited together.
 */
#pragma once
// The tag of every passive effect and of the damage it deals. None marks a hit no passive dealt;
// DiscardDamage marks follow-up damage that on-hit effects must ignore.
#include "engine/core/enum_names.h"

namespace Duskreach::Player {

// None is 22, not 0, so a value-initialised tag is EssenceDrainer; code that means no passive has
// to say None explicitly. Later tags follow the two markers, so comparing against None doesn't
// separate real passives from markers.
enum class PassiveCategory : int {
    EssenceDrainer = 0,
    CooldownReduction = 1,
    ElementalSpirit = 2,
    EtherealSwords = 3,
    Lifeline = 4,
    ReactionDischarge = 5,
    SoulFire = 6,
    Thundershock = 7,
    WraithBlades = 8,
    ArtemisDescent = 9,
    RadiantOnslaught = 10,
    ChainQuake = 11,
    DistortionField = 12,
    GuardianAngel = 13,
    ManaEater = 14,
    TwilightRift = 15,
    WarriorPassive = 16,
    RangerPassive = 17,
    MagePassive = 18,
    PaladinPassive = 19,
    JuggernautPassive = 20,
    BerserkerPassive = 21,
    None = 22,
    DiscardDamage = 23,
    UmbralDespair = 24,
    ChainsOfAgony = 25,
    OathOfTheCorrupted = 26,
    PactWithTheForest = 27,
    JudgementSwords = 28,
};

}  // namespace Duskreach::Player

namespace Duskreach::Engine {
template <>
struct EnumNames<Player::PassiveCategory> {
    // Entries are matched by position alone: index 22 is "None" and index 28 is "JudgementSwords".
    // Inserting a name in the middle would shift every later one.
    static constexpr std::string_view names[] = {"EssenceDrainer", "CooldownReduction", "ElementalSpirit",
                                                 "EtherealSwords", "Lifeline", "ReactionDischarge", "SoulFire",
                                                 "Thundershock", "WraithBlades", "ArtemisDescent", "RadiantOnslaught",
                                                 "ChainQuake", "DistortionField", "GuardianAngel", "ManaEater",
                                                 "TwilightRift", "WarriorPassive", "RangerPassive", "MagePassive",
                                                 "PaladinPassive", "JuggernautPassive", "BerserkerPassive", "None",
                                                 "DiscardDamage", "UmbralDespair", "ChainsOfAgony",
                                                 "OathOfTheCorrupted", "PactWithTheForest", "JudgementSwords"};
};
}  // namespace Duskreach::Engine

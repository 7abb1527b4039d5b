/*
 * Declares the step between a stored statistic and the text on screen, one function for the
 * current run and one for a class's lifetime.
 */
#pragma once
// How a statistics line writes its value: which statistic, which number format, and for table
// statistics which key it shows.
#include "combat/element_type.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/damage_type.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "meta/statistic_type.h"
#include "meta/statistic_value.h"

#include <string>

namespace Duskreach::Meta {

// A line reads at most one of the key fields, the one its statistic's table is keyed by;
// dataFormat counts only for single numbers.
struct StatisticLineKeys {
    DataFormat dataFormat = DataFormat::ExtendedNumber;
    Combat::DamageType damageType = Combat::DamageType::Physical;
    Player::SkillAction skillAction = Player::SkillAction::None;
    Combat::ElementType elementType = Combat::ElementType::None;
    Combat::ReactionType reactionType = Combat::ReactionType::None;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    Dungeon::Biome biome = Dungeon::Biome::Castle;
};

// Both return text for a missing or mismatched value too, so the result can go straight to the
// screen.
std::string RunStatisticText(StatisticType type, const StatisticLineKeys& keys, const StatisticValue& value);
std::string PersistentStatisticText(PersistentStatisticType type, const StatisticLineKeys& keys, const StatisticValue& value);

}  // namespace Duskreach::Meta

#pragma once
// The names the run statistics' tables are keyed by in the run record, and the key sets a new
// run fills with 0.
#include "combat/element_type.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/damage_type.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Meta {

struct RunStatisticData;

std::string KeyName(Combat::DamageType type);
std::string KeyName(Player::SkillAction action);
std::string KeyName(Combat::ElementType type);
std::string KeyName(Combat::ReactionType type);
std::string KeyName(Player::PassiveCategory category);
std::string KeyName(Dungeon::Biome biome);

// Every table filled with 0 for its whole key set (floors 0 to 98), the numbers left as they are.
void FillKeySets(RunStatisticData& data);

}  // namespace Duskreach::Meta

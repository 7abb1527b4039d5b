#pragma once
// The condition icon table: one icon per (condition, stat); plain conditions are filed under
// the stat STATE_CONDITION, stat buffs and debuffs under their stat.
#include "foundation/shared/condition_type.h"
#include "foundation/shared/stats.h"
#include "engine/save/json.h"
#include "engine/render/sprite.h"

#include <optional>
#include <vector>

namespace Duskreach::Foundation {

struct EntityCondition {
    // A row without its type names no condition.
    Combat::ConditionType conditionType = Combat::ConditionType::None;
    Combat::Stats conditionStat = Combat::Stats::HP;
    std::optional<Engine::Sprite> conditionSprite;
};

struct EntityConditionsSO {
    std::vector<EntityCondition> conditions;
};

void from_json(const Engine::Json& json, EntityCondition& record);
void from_json(const Engine::Json& json, EntityConditionsSO& record);

}  // namespace Duskreach::Foundation

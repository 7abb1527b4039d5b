#pragma once
// The condition icon table: one icon per (condition, stat); plain conditions are filed under
// the stat STATE_CONDITION, stat buffs and debuffs under their stat.
#include "engine/save/json.h"
#include "engine/render/sprite.h"

#include <optional>
#include <vector>

namespace Duskreach::Combat {
enum class ConditionType;
enum class Stats;
}  // namespace Duskreach::Combat

namespace Duskreach::Foundation {

struct EntityCondition {
    Combat::ConditionType conditionType{};
    Combat::Stats conditionStat{};
    std::optional<Engine::Sprite> conditionSprite;
};

struct EntityConditionsSO {
    std::vector<EntityCondition> conditions;
};

void from_json(const Engine::Json& json, EntityCondition& record);
void from_json(const Engine::Json& json, EntityConditionsSO& record);

}  // namespace Duskreach::Foundation

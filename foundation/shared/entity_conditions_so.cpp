/*
 * Reads the condition icon table from JSON, with one reader for the table and one for a row.
 */
#include "foundation/shared/entity_conditions_so.h"

#include "foundation/shared/resource_json.h"

namespace Duskreach::Foundation {

void from_json(const Engine::Json& json, EntityCondition& record) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "conditionType", record.conditionType);
    Engine::JsonDetail::ReadMember(json, "conditionStat", record.conditionStat);
    // The sprite goes through ResourceJson, unlike the two members above, which ReadMember fills
    // directly.
    ResourceJson::ReadSprite(json, "conditionSprite", record.conditionSprite);
}

void from_json(const Engine::Json& json, EntityConditionsSO& record) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "conditions", record.conditions);
}

}  // namespace Duskreach::Foundation

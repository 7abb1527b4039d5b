/*
 * Reads the combat text colours from JSON, where each key has the same name as the field it fills.
 */
#include "foundation/feedback/feedback_text_settings.h"

#include "foundation/shared/resource_json.h"

namespace Duskreach::Foundation {

// Reads one pair of reaction and colour. The colour goes through the shared resource helper, while
// the type is read as an ordinary member.
void from_json(const Engine::Json& json, ReactionColor& record) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "type", record.type);
    ResourceJson::ReadColor(json, "color", record.color);
}

// The keys are part of the data format: renaming one here without changing the data breaks the
// link between them.
void from_json(const Engine::Json& json, FeedbackTextSettings& r) {
    Engine::JsonDetail::ExpectObject(json);
    ResourceJson::ReadColor(json, "defaultPhysicalDamageColor", r.defaultPhysicalDamageColor);
    ResourceJson::ReadColor(json, "defaultElementalDamageColor", r.defaultElementalDamageColor);
    ResourceJson::ReadColor(json, "reactionColor", r.reactionColor);
    ResourceJson::ReadColor(json, "playerPhysicalDamageColor", r.playerPhysicalDamageColor);
    ResourceJson::ReadColor(json, "playerElementalDamageColor", r.playerElementalDamageColor);
    ResourceJson::ReadColor(json, "healColor", r.healColor);
    ResourceJson::ReadColor(json, "manaColor", r.manaColor);
    ResourceJson::ReadColor(json, "poisonDamageColor", r.poisonDamageColor);
    ResourceJson::ReadColor(json, "bleedDamageColor", r.bleedDamageColor);
    ResourceJson::ReadColor(json, "decayDamageColor", r.decayDamageColor);
    ResourceJson::ReadColor(json, "burnDamageColor", r.burnDamageColor);
    // A list of records, unlike the single colours above; its elements have the form read by the
    // ReactionColor overload.
    Engine::JsonDetail::ReadMember(json, "reactionColors", r.reactionColors);
}

}  // namespace Duskreach::Foundation

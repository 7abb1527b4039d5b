/*
 * Builds element effects from designer JSON and rolls their activation chance. FromJson picks the
 * concrete class by the "kind" string, fills in its numbers and returns it as a shared pointer to
 * const, so its holders can read but not alter it. A new kind needs its own branch here, or it
 * ends at the logged error.
 */
#include "combat/element_effect.h"

#include "engine/core/chance.h"
#include "combat/drop_effect.h"
#include "combat/ignis_effect.h"
#include "combat/venti_effect.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"

namespace Duskreach::Combat {

using Engine::JsonDetail::ReadMember;

// The chance is on a percent scale: 25 means one in four, 0.25 a quarter of one percent.
bool ElementEffect::ChanceSucceeds(float chancePercent) {
    return Engine::RollPercent(chancePercent);
}

std::shared_ptr<const ElementEffect> ElementEffect::FromJson(const Engine::Json& json) {
    if (json.is_null()) return nullptr;
    Engine::JsonDetail::ExpectObject(json);
    const std::string kind = Engine::DesignerField(json, "kind", std::string());
    if (kind == "IgnisEffect") {
        auto effect = std::make_shared<IgnisEffect>();
        ReadMember(json, "activationChance", effect->activationChance);
        ReadMember(json, "burnDuration", effect->burnDuration);
        return effect;
    }
    if (kind == "VentiEffect") {
        auto effect = std::make_shared<VentiEffect>();
        ReadMember(json, "activationChance", effect->activationChance);
        ReadMember(json, "slowAmount", effect->slowAmount);
        ReadMember(json, "slowDuration", effect->slowDuration);
        return effect;
    }
    if (kind == "DropEffect") {
        auto effect = std::make_shared<DropEffect>();
        ReadMember(json, "activationChance", effect->activationChance);
        // A dropConfig or drops list that is missing or of the wrong type is not an error: the
        // effect is still returned, with no drops added.
        if (auto config = json.find("dropConfig"); config != json.end() && config->is_object()) {
            if (auto rows = config->find("drops"); rows != config->end() && rows->is_array()) {
                for (const auto& row : *rows) {
                    // A new Drop for each row keeps one row's values from leaking into a later row
                    // that omits them.
                    Items::Drop drop;
                    ReadMember(row, "minDroppableLevel", drop.minDroppableLevel);
                    ReadMember(row, "maxDroppableLevel", drop.maxDroppableLevel);
                    ReadMember(row, "baseChance", drop.baseChance);
                    ReadMember(row, "levelScaler", drop.levelScaler);
                    effect->dropConfig.drops.push_back(drop);
                }
            }
        }
        return effect;
    }
    Engine::Log::Error("Unknown element effect kind: {}", kind);
    return nullptr;
}

}  // namespace Duskreach::Combat

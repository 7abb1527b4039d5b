#include "player/character_details_so.h"

#include "combat/entity_stats_progression_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace Duskreach::Player {

void from_json(const Engine::Json& json, CharacterDetailsSO& details) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "characterID", details.characterID);
    ReadMember(json, "characterClass", details.characterClass);
    ReadMember(json, "comboResetTimer", details.comboResetTimer);
    ReadMember(json, "autoRange", details.autoRange);
    ReadMember(json, "actionCompleteTimer", details.actionCompleteTimer);
    ReadMember(json, "dodgeDuration", details.dodgeDuration);
    std::string table;
    ReadMember(json, "statProgression", table);
    if (table.empty()) return;
    if (!Engine::Assets::Exists(table)) {
        Engine::Log::Error("Class {}: no level table at {}.", details.characterID, table);
        return;
    }
    details.statProgression = Engine::Assets::Load(table).As<Combat::EntityStatsProgressionSO>();
}

}  // namespace Duskreach::Player

#include "player/character_details_so.h"

#include "combat/combo_data_so.h"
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
    std::vector<std::string> combos;
    ReadMember(json, "attackCombos", combos);
    details.attackCombos.clear();
    details.attackComboAssets.clear();
    for (const std::string& address : combos) {
        auto step = Engine::Assets::Exists(address) ? Engine::Assets::Load(address).As<Combat::ComboDataSO>() : nullptr;
        if (!step) {
            Engine::Log::Error("Class {}: no combo step at {}.", details.characterID, address);
            continue;
        }
        details.attackCombos.push_back(step.get());
        details.attackComboAssets.push_back(std::move(step));
    }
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

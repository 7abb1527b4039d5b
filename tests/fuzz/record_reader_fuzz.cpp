// The record reader over arbitrary text: the game's saved records and designer tables. Nothing
// it reads may crash or be undefined, and whatever a record reads, it writes as text that reads
// back to the same record.
#include "fuzz/fuzz_target.h"

#include "combat/buff_parameters.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/entity_stats_progression_so.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/room_prefab.h"
#include "engine/animation/animator_controller.h"
#include "engine/save/json.h"
#include "assembly/player_account_data.h"
#include "foundation/settings/serialized_settings.h"
#include "assembly/tower_save_data.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Fuzz {
namespace {

template <class T>
void ReadRecord(const Engine::Json& json) {
    T record{};
    if (!Engine::FromJson(json, record)) return;
    // What was read is what a save writes: it must read again, and from then on stay the same
    // (a first write may normalise, say an infinite real that JSON can only hold as null).
    const std::string first = Engine::ToJsonText(record);
    T again{};
    std::string error;
    DUSKREACH_FUZZ_CHECK(Engine::FromJsonText(first, again, &error), "a written record does not read back");
    const std::string second = Engine::ToJsonText(again);
    T third{};
    DUSKREACH_FUZZ_CHECK(Engine::FromJsonText(second, third, &error), "a rewritten record does not read back");
    DUSKREACH_FUZZ_CHECK(Engine::ToJsonText(third) == second, "a record changes each time it is written");
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    std::optional<Engine::Json> json = Engine::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Fuzz::ReadRecord<Foundation::PlayerAccountData>(*json);
    Fuzz::ReadRecord<Foundation::TowerSaveData>(*json);
    Fuzz::ReadRecord<Foundation::SerializedSettings>(*json);
    Fuzz::ReadRecord<Combat::BuffParameters>(*json);
    Fuzz::ReadRecord<Combat::DamageParameters>(*json);
    Fuzz::ReadRecord<Combat::ConditionParameters>(*json);
    // Designer floor data is only read: kinds, graphs and floors must take any text.
    {
        Dungeon::DungeonLevelSO level;
        (void)Engine::FromJson(*json, level);
        const Dungeon::RoomNodeTypeListSO kinds = Dungeon::RoomNodeTypeListSO::Read(*json);
        (void)Dungeon::RoomNodeGraphSO::Read(*json, kinds);
        Dungeon::RoomPrefab prefab;
        if (Engine::FromJson(*json, prefab)) (void)prefab.TileAt("groundTilemap", {0, 0});
    }
    Fuzz::ReadRecord<Combat::EntityStatsProgressionSO>(*json);

    Combat::EntityStatsProgressionSO stats;
    if (Engine::FromJson(*json, stats))
        for (int s = -1; s <= Combat::kStatCount; ++s)
            for (int level : {-1, 0, 1, 2, 1000}) (void)stats.GetStat(static_cast<Combat::Stats>(s), level);

    // Animator controllers read plain JSON and log what they cannot use.
    nlohmann::json plain = nlohmann::json::parse(Fuzz::Text(data, size), nullptr, false);
    if (!plain.is_discarded()) (void)Engine::AnimatorControllerFromJson(plain);
    return 0;
}

#pragma once
// The run record: what a run in progress needs to be continued after the game was closed. It
// travels inside the account record; validSave says whether it can be continued.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"
#include "foundation/shared/biome.h"
#include "items/serialized_inventory.h"
#include "meta/run_statistic_data.h"
#include "player/character_run_data.h"

#include <cstdint>
#include <optional>

namespace Duskreach::Foundation {

struct TowerSaveData {
    int floor = 0;
    int revivesLeft = 2;
    int rozuvovPicked = 0;
    int hpPotions = 0;
    int mpPotions = 0;
    Dungeon::Biome biome = Dungeon::Biome::Castle;
    float biomeShiftChance = 0.f;
    std::optional<Items::SerializedInventory> bagContent;
    Meta::RunStatisticData runStatisticData;
    Player::CharacterRunData characterRunData;
    // Seeds every floor of the run (with the floor's number), so that a continued run plays the
    // floors the unbroken one would have; 0 until the run's first floor chose it.
    std::uint32_t runSeed = 0;
    bool validSave = false;

    bool operator==(const TowerSaveData&) const = default;
};

DUSKREACH_WRITTEN_RECORD(TowerSaveData, floor, revivesLeft, rozuvovPicked, hpPotions, mpPotions, biome,
                         biomeShiftChance, bagContent, runStatisticData, characterRunData, validSave, runSeed)

}  // namespace Duskreach::Foundation

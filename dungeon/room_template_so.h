#pragma once
// One drawn room (designer asset of type "RoomTemplateSO"): its kind, bounds in template cells,
// doorways, spawn cells, enemy pool and footstep sound, and the address of the asset its scene
// object is built from. The library groups the templates by biome.
#include "dungeon/doorway.h"
#include "dungeon/enemy_kind.h"
#include "dungeon/room_node_type.h"
#include "foundation/shared/biome.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

struct RoomTemplateSO {
    std::string guid;
    std::string roomAddress;
    const RoomNodeTypeSO* roomNodeType = nullptr;
    CellXY lowerBounds;
    CellXY upperBounds;
    std::vector<Doorway> doorwayList;
    std::vector<CellXY> spawnPositionArray;
    std::vector<std::shared_ptr<const EnemyKind>> enemySelection;
    Foundation::SoundEffectSO roomStepSoundEffect;

    // A blank guid (empty or white space) gets a new one; any other is kept.
    void EnsureGuid();
};

// The kind is named by "roomNodeType" in the shared kind list; enemy kinds by address.
void from_json(const Engine::Json& json, RoomTemplateSO& record);

struct RoomTemplateByBiome {
    Biome templateBiome = Biome::Castle;
    std::vector<std::shared_ptr<const RoomTemplateSO>> biomeRoomTemplateList;
};

struct RoomTemplateByBiomeList {
    std::vector<RoomTemplateByBiome> roomTemplatesByBiome;

    // Every "RoomTemplateSO" asset with the biome label ("Castle" .. "Zenith"), one entry per
    // biome in address order.
    static RoomTemplateByBiomeList FromAssets();
};

}  // namespace Duskreach::Dungeon

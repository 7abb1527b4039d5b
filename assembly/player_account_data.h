#pragma once
// The account record: the unlocked classes, the current one, the first-start and tutorial flags,
// and the run record.
#include "assembly/tower_save_data.h"
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Foundation {

struct PlayerAccountData {
    std::vector<std::string> unlockedCharacters;
    // None until a class has been made current.
    std::optional<std::string> currentCharacterId;
    bool tester = false;
    bool firstLoad = true;
    bool validSaveData = false;
    bool townTutorialDone = false;
    bool towerTutorialDone = false;
    TowerSaveData towerSaveData;
};

DUSKREACH_WRITTEN_RECORD(PlayerAccountData, unlockedCharacters, currentCharacterId, tester, firstLoad, validSaveData,
                         townTutorialDone, towerTutorialDone, towerSaveData)

}  // namespace Duskreach::Foundation

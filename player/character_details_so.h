#pragma once
// A class asset: what a player character of one class is set up from. Its id is its address.
#include "engine/json.h"
#include "meta/character_class.h"

#include <string>
#include <vector>

namespace Duskreach::Combat {
class ComboDataSO;
class EntityStatsProgressionSO;
class MovementDetailsSO;
}  // namespace Duskreach::Combat

namespace Duskreach::Player {

class CharacterDetailsSO {
public:
    std::string characterID;
    Meta::CharacterClass characterClass = Meta::CharacterClass::None;
    std::vector<const Combat::ComboDataSO*> attackCombos;
    float comboResetTimer = 1.f;
    float autoRange = 3.f;
    float actionCompleteTimer = 1.25f;
    const Combat::MovementDetailsSO* movementDetails = nullptr;
    float dodgeDuration = 0.25f;
    // The class's level table; none gives a sheet of zeros.
    const Combat::EntityStatsProgressionSO* entityStatsProgression = nullptr;
};

// The designer fields of a class asset file.
DUSKREACH_RECORD(CharacterDetailsSO, characterID, characterClass, comboResetTimer, autoRange, actionCompleteTimer,
                 dodgeDuration)

}  // namespace Duskreach::Player

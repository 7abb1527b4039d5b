#pragma once
// A class asset: what a player character of one class is set up from. Its id is its address.
#include "engine/save/json.h"
#include "meta/character_class.h"

#include <memory>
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
    // The loaded step assets attackCombos points at.
    std::vector<std::shared_ptr<const Combat::ComboDataSO>> attackComboAssets;
    float comboResetTimer = 1.f;
    float autoRange = 3.f;
    float actionCompleteTimer = 1.25f;
    // The class's level table; none gives a sheet of zeros.
    std::shared_ptr<const Combat::EntityStatsProgressionSO> statProgression;
    const Combat::MovementDetailsSO* movementDetails = nullptr;
    float dodgeDuration = 0.25f;
};

// A class asset file: the designer fields, "attackCombos" as the addresses of the step assets
// and "statProgression" as the address of the level table asset (a missing or unreadable one is
// logged and left out).
void from_json(const Engine::Json& json, CharacterDetailsSO& details);

}  // namespace Duskreach::Player

#pragma once
// The run's passive list as the character's run record sees it: the passive manager (above the
// player) writes its tables into the record and takes them back on a restore.
#include "player/character_run_data.h"

namespace Duskreach::Player {

class IRunPassives {
public:
    virtual ~IRunPassives() = default;
    virtual void SavePassives(CharacterRunData& data) const = 0;
    virtual void LoadPassives(const CharacterRunData& data) = 0;
};

}  // namespace Duskreach::Player

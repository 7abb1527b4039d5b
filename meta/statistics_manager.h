#pragma once
// The run's statistics keeper.
#include "foundation/singleton.h"

namespace Duskreach::Meta {

class StatisticsManager : public Foundation::Singleton<StatisticsManager> {
public:
    int enemyPoints = 0;       // points of the enemies defeated in the run
    int runRozuvovGained = 0;  // Rozuvov picked up in the run
};

}  // namespace Duskreach::Meta

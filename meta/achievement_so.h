#pragma once
// The designer asset of one achievement and one of its stages.
#include "foundation/shared/achievement_type.h"

namespace Duskreach::Meta {

class AchievementSO {
public:
    AchievementType achievementType = AchievementType::None;
};

class AchievementStage {};

}  // namespace Duskreach::Meta

#pragma once
// The achievements' names as the achievements file and the designer data spell them.
#include "foundation/shared/achievement_type.h"

#include <optional>
#include <string_view>

namespace Duskreach::Meta {

// Empty for a value outside the enumeration.
std::string_view AchievementName(AchievementType type);
// The achievement of that exact name; none for any other text (numbers included).
std::optional<AchievementType> ParseAchievementName(std::string_view name);

}  // namespace Duskreach::Meta

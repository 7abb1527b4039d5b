#pragma once
// Lookups in the shared resource set: stat names, rarity and reaction colours, condition icons.
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "foundation/shared/rarity.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Duskreach::Combat {
enum class ReactionType;
enum class ConditionType;
enum class Stats;
}  // namespace Duskreach::Combat

namespace Duskreach::Foundation {

// The stat's name in the plain or the percentage wording, resolved on every call.
std::string GetStatText(Combat::Stats stat, bool isPercentage);
// The first row of that rarity in the shared rarity table; opaque white without one.
Engine::Color GetRarityColor(Gear::Rarity rarity);
// That colour as "RRGGBB", upper case, each channel clamped and rounded to 0..255.
std::string HexFromRarity(Gear::Rarity rarity);
// The text colour of a reaction; opaque white for one without a colour.
Engine::Color GetReactionColor(Combat::ReactionType reactionType);
// The icon of each (condition, stat); plain conditions are filed under STATE_CONDITION.
using ConditionIcons = std::map<std::pair<Combat::ConditionType, Combat::Stats>, std::optional<Engine::Sprite>>;
const ConditionIcons& GetEntityConditionsDictionary();

}  // namespace Duskreach::Foundation

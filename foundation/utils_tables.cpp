// The shared tables of Utils, built once from the shared resource set on first use.
#include "engine/text/format.h"
#include "foundation/game_resources.h"
#include "foundation/stats.h"
#include "foundation/utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Duskreach::Foundation {
namespace {

// Lookup tables copied out of the resource lists, so that a query need not search the rows. The
// two lists treat duplicates differently: try_emplace keeps the first row, operator[] overwrites
// with the last.
struct Tables {
    std::unordered_map<int, Engine::Color> reactionColors;
    Utils::ConditionIcons conditionIcons;

    Tables() {
        const GameResources& resources = GameResources::Instance();
        // Added: the first entry of a reaction stays.
        for (const ReactionColor& row : resources.feedbackTextConfig.reactionColors)
            reactionColors.try_emplace(static_cast<int>(row.type), row.color);
        // Assigned: the last entry of a pair wins.
        for (const EntityCondition& row : resources.entityConditions.conditions)
            conditionIcons[{row.conditionType, row.conditionStat}] = row.conditionSprite;
    }
};

// Built on the first call and constant from then on, so references into it stay valid and later
// changes to the resources are not seen.
const Tables& Shared() {
    static const Tables tables;
    return tables;
}

}  // namespace

Engine::Color Utils::GetRarityColor(Gear::Rarity rarity) {
    return GameResources::Instance().itemRarities.GetColorForRarity(rarity);
}

// Gives six hex digits with neither a leading # nor alpha. Clamping first keeps each channel
// within 0 to 255 and so within two digits: (1, 0.2, 0) becomes FF3300.
std::string Utils::HexFromRarity(Gear::Rarity rarity) {
    const Engine::Color c = GetRarityColor(rarity);
    auto channel = [](float v) { return Engine::RoundToInt(static_cast<double>(std::clamp(v, 0.f, 1.f)) * 255.0); };
    return Engine::Format("{0:X2}{1:X2}{2:X2}", channel(c.r), channel(c.g), channel(c.b));
}

std::string Utils::HexFromValue(float value, const std::string& neutralHex, const std::string& posHex,
                                const std::string& negHex) {
    // Counts as zero: only 0 and the tiniest subnormals.
    const float magnitude = std::abs(value);
    // The first term is always smaller than the magnitude itself, so the fixed one decides, at
    // about 1.1e-44. Even 0.001 therefore gets posHex. NaN fails both comparisons and ends as
    // negHex.
    if (magnitude < std::max(1e-6f * magnitude, std::numeric_limits<float>::denorm_min() * 8.f)) return neutralHex;
    return value > 0.f ? posHex : negHex;
}

// A reaction without a configured colour is shown in white. The lookup must cast the type to int
// just as the constructor of Tables does for its keys.
Engine::Color Utils::GetReactionColor(Combat::ReactionType reactionType) {
    const auto& colors = Shared().reactionColors;
    auto it = colors.find(static_cast<int>(reactionType));
    return it == colors.end() ? Engine::Color::White() : it->second;
}

const Utils::ConditionIcons& Utils::GetEntityConditionsDictionary() { return Shared().conditionIcons; }

bool Utils::StatPercentage(Combat::Stats stat) { return Combat::StatPercentage(stat); }

}  // namespace Duskreach::Foundation

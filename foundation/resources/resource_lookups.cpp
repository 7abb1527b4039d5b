#include "foundation/resources/resource_lookups.h"

// Tables built once from the shared resource set on first use.
#include "engine/text/format.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/stats.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Duskreach::Foundation {
namespace {

struct Tables {
    std::unordered_map<int, Engine::Color> reactionColors;
    ConditionIcons conditionIcons;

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

const Tables& Shared() {
    static const Tables tables;
    return tables;
}

}  // namespace

Engine::Color GetRarityColor(Gear::Rarity rarity) {
    return GameResources::Instance().itemRarities.GetColorForRarity(rarity);
}

std::string HexFromRarity(Gear::Rarity rarity) {
    const Engine::Color c = GetRarityColor(rarity);
    auto channel = [](float v) { return Engine::RoundToInt(static_cast<double>(std::clamp(v, 0.f, 1.f)) * 255.0); };
    return Engine::Format("{0:X2}{1:X2}{2:X2}", channel(c.r), channel(c.g), channel(c.b));
}

Engine::Color GetReactionColor(Combat::ReactionType reactionType) {
    const auto& colors = Shared().reactionColors;
    auto it = colors.find(static_cast<int>(reactionType));
    return it == colors.end() ? Engine::Color::White() : it->second;
}

const ConditionIcons& GetEntityConditionsDictionary() { return Shared().conditionIcons; }

std::string GetStatText(Combat::Stats stat, bool isPercentage) {
    // Read from the resource set each time: it may have been reloaded since the last call.
    for (const StatToTextMap& row : GameResources::Instance().statToTextMap)
        if (row.statType == stat && row.isPercentage == isPercentage)
            return Engine::Localization::GetString(row.statKey.table, row.statKey.entry);
    Engine::Log::Warning("No stat text for {} ({}); its name is shown.", Combat::ToString(stat),
                         isPercentage ? "percentage" : "plain");
    return Combat::ToString(stat);
}

}  // namespace Duskreach::Foundation

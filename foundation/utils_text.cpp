// The localised texts of Utils.
#include "foundation/stats.h"
#include "engine/text/localization.h"
#include "engine/core/log.h"
#include "foundation/game_resources.h"
#include "foundation/utils.h"

#include <map>
#include <utility>

namespace Duskreach::Foundation {
namespace {

// Keyed by the pair, so entry "a_b" of table "c" and entry "a" of table "b_c" stay apart.
// Filled for one language; a text asked for under another empties it first.
struct TextCache {
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> texts;
    std::string localeCode;
};

TextCache& Cache() {
    static TextCache cache;
    return cache;
}

}  // namespace

std::string Utils::LocalizeString(std::string_view key, std::string_view dataBase) {
    TextCache& cache = Cache();
    const std::string& code = Engine::Localization::SelectedLocale().code;
    if (cache.localeCode != code) {
        cache.texts.clear();
        cache.localeCode = code;
    }
    std::pair<std::string, std::string> cacheKey{std::string(dataBase), std::string(key)};
    if (auto it = cache.texts.find(cacheKey); it != cache.texts.end()) return it->second;
    std::string text = Engine::Localization::GetString(dataBase, key);
    cache.texts.emplace(std::move(cacheKey), text);
    return text;
}

std::string Utils::Localized(std::string_view key, std::string_view dataBase) { return LocalizeString(key, dataBase); }

std::string Utils::GetStatText(Combat::Stats stat, bool isPercentage) {
    // Read from the resource set each time: it may have been reloaded since the last call.
    for (const StatToTextMap& row : GameResources::Instance().statToTextMap)
        if (row.statType == stat && row.isPercentage == isPercentage)
            return Engine::Localization::GetString(row.statKey.table, row.statKey.entry);
    Engine::Log::Warning("No stat text for {} ({}); its name is shown.", Combat::ToString(stat),
                         isPercentage ? "percentage" : "plain");
    return Combat::ToString(stat);
}

}  // namespace Duskreach::Foundation

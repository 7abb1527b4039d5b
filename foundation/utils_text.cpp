// The localised texts of Utils.
#include "combat/stats.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "foundation/game_resources.h"
#include "foundation/utils.h"

#include <map>
#include <utility>

namespace Duskreach::Foundation {
namespace {

// Keyed by the pair, so entry "a_b" of table "c" and entry "a" of table "b_c" stay apart.
struct TextCache {
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> texts;
    std::map<std::pair<int, bool>, LocalizedStringRef> statTexts;

    TextCache() {
        for (const StatToTextMap& row : GameResources::Instance().statToTextMap)
            statTexts.try_emplace({static_cast<int>(row.statType), row.isPercentage}, row.statKey);
        // A language change empties the cache; the stat references resolve anew by themselves.
        Engine::Localization::LocaleChanged().Subscribe(this, 1, [this](const Engine::Locale&) { texts.clear(); });
    }
};

TextCache& Cache() {
    static TextCache cache;
    return cache;
}

}  // namespace

std::string Utils::LocalizeString(std::string_view key, std::string_view dataBase) {
    auto& texts = Cache().texts;
    std::pair<std::string, std::string> cacheKey{std::string(dataBase), std::string(key)};
    if (auto it = texts.find(cacheKey); it != texts.end()) return it->second;
    std::string text = Engine::Localization::GetString(dataBase, key);
    texts.emplace(std::move(cacheKey), text);
    return text;
}

std::string Utils::Localized(std::string_view key, std::string_view dataBase) { return LocalizeString(key, dataBase); }

std::string Utils::GetStatText(Combat::Stats stat, bool isPercentage) {
    const auto& statTexts = Cache().statTexts;
    auto it = statTexts.find({static_cast<int>(stat), isPercentage});
    if (it == statTexts.end()) {
        Engine::Log::Warning("No stat text for {} ({}); its name is shown.", Combat::ToString(stat),
                             isPercentage ? "percentage" : "plain");
        return Combat::ToString(stat);
    }
    return Engine::Localization::GetString(it->second.table, it->second.entry);
}

}  // namespace Duskreach::Foundation

// The localised texts and value colours of Utils.
#include "foundation/shared/stats.h"
#include "engine/text/localization.h"
#include "engine/core/log.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

bool Utils::StatPercentage(Combat::Stats stat) { return Combat::StatPercentage(stat); }

std::string Utils::HexFromValue(float value, const std::string& neutralHex, const std::string& posHex,
                                const std::string& negHex) {
    // Counts as zero: only 0 and the tiniest subnormals.
    const float magnitude = std::abs(value);
    if (magnitude < std::max(1e-6f * magnitude, std::numeric_limits<float>::denorm_min() * 8.f)) return neutralHex;
    return value > 0.f ? posHex : negHex;
}

}  // namespace Duskreach::Foundation

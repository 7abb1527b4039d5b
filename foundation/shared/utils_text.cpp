// The localised texts and value colours of Utils.
#include "foundation/shared/stats.h"
#include "engine/text/localization.h"
#include "engine/core/log.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

namespace Duskreach::Foundation {
namespace {

// Keyed by the pair, so entry "a_b" of table "c" and entry "a" of table "b_c" stay apart.
// Filled for one language; a text asked for under another empties it first.
// Found by views of the pair, so a lookup builds no key strings.
struct PairLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const std::string_view a1 = a.first, b1 = b.first;
        if (a1 != b1) return a1 < b1;
        return std::string_view(a.second) < std::string_view(b.second);
    }
};

struct TextCache {
    std::map<std::pair<std::string, std::string>, std::string, PairLess> texts;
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
    if (auto it = cache.texts.find(std::pair<std::string_view, std::string_view>{dataBase, key}); it != cache.texts.end())
        return it->second;
    std::string text = Engine::Localization::GetString(dataBase, key);
    cache.texts.emplace(std::pair<std::string, std::string>{std::string(dataBase), std::string(key)}, text);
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

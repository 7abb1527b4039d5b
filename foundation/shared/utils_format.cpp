// Number, time and stat texts of Utils: "," between groups of three digits and "." as decimal
// point whatever the device's language.
#include "engine/text/format.h"
#include "foundation/shared/utils.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Duskreach::Foundation {
namespace {

std::string Fixed(float value, int decimals) {
    return Engine::FormatNumber(value, "F" + std::to_string(std::max(decimals, 0)));
}

// Below `small`: whole with groups; below `large`: thousands; otherwise millions.
std::string Abbreviated(std::int64_t value, int decimals, std::int64_t small, std::int64_t large) {
    if (value < small) return Engine::FormatNumber(value, "N0");
    if (value < large) return Fixed(static_cast<float>(value) / 1000.f, decimals) + "K";
    return Fixed(static_cast<float>(value) / 1000000.f, decimals) + "M";
}

}  // namespace

std::string Utils::FormatExtendedNumber(int rawValue) { return Engine::FormatNumber(rawValue, "N0"); }

std::string Utils::FormatNumber100k(int value, int decimals) { return Abbreviated(value, decimals, 100000, 10000000); }

std::string Utils::FormatNumber100k(std::int64_t rawValue, int decimals) {
    return Abbreviated(rawValue, decimals, 100000, 10000000);
}

std::string Utils::FormatNumber10k(int value, int decimals) { return Abbreviated(value, decimals, 10000, 1000000); }

std::string Utils::FormatTimeValue(float rawValue) {
    // Whole milliseconds first, as a time span holds them; a run longer than a day keeps
    // counting hours instead of starting again at 00.
    // A broken record can hold any float: past a million hours the text stops growing (and the
    // conversion to whole seconds stays defined).
    constexpr double kMostSeconds = 1000000.0 * 3600.0 - 1.0;
    const double ms = std::isnan(rawValue) ? 0.0 : std::round(static_cast<double>(std::max(rawValue, 0.f)) * 1000.0);
    const auto totalSeconds = static_cast<std::int64_t>(std::min(ms / 1000.0, kMostSeconds));
    return Engine::Format("{0:D2}:{1:D2}:{2:D2}", totalSeconds / 3600, (totalSeconds / 60) % 60, totalSeconds % 60);
}

std::string Utils::FormatStatValue(float value, bool isPercentage) {
    return isPercentage ? Engine::Format("{0:+0.0;-0.0;0.0}%", value) : Engine::Format("{0:+#;-#;0}", value);
}

float Utils::LinearToDecibels(int linear) { return 20.f * std::log10(static_cast<float>(linear) / 20.f); }

}  // namespace Duskreach::Foundation

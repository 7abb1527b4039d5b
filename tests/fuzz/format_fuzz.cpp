// Number and composite patterns over arbitrary pattern text, with the numbers that break
// formatting most often plus one taken from the input's first bytes. No pattern may crash, be
// undefined or make a text out of all proportion to itself.
#include "fuzz/fuzz_target.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The padding cap and the longest standard precision bound what one placeholder can add.
bool InProportion(const std::string& text, std::size_t patternSize) {
    return text.size() <= 4096 + patternSize * (Duskreach::Engine::kMaxFormatWidth + 1100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    const std::string_view pattern = Fuzz::Text(data, size);

    std::vector<double> reals = {0.0, -0.0, 0.35, -1234.5678, 1e20, -1e300, 5e-324,
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    std::vector<std::int64_t> integers = {0, -1, 999, 100000, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max()};
    if (size >= 8) {
        double d;
        std::int64_t i;
        std::memcpy(&d, data, 8);
        std::memcpy(&i, data, 8);
        reals.push_back(d);
        integers.push_back(i);
    }

    for (double d : reals) {
        DUSKREACH_FUZZ_CHECK(InProportion(Engine::FormatNumber(d, pattern), size), "a real's text is too long");
        const float f = std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()
                            ? std::copysign(std::numeric_limits<float>::infinity(), d)
                            : static_cast<float>(d);
        DUSKREACH_FUZZ_CHECK(InProportion(Engine::FormatNumber(f, pattern), size), "a float's text is too long");
        (void)Foundation::Utils::FormatTimeValue(f);
        (void)Foundation::Utils::FormatStatValue(f, true);
        (void)Foundation::Utils::FormatStatValue(f, false);
        (void)Engine::RoundToInt(d);
        (void)Engine::RoundToLong(d);
    }
    for (std::int64_t i : integers) {
        DUSKREACH_FUZZ_CHECK(InProportion(Engine::FormatNumber(i, pattern), size), "an integer's text is too long");
        for (int decimals : {-1, 0, 2, 7}) (void)Foundation::Utils::FormatNumber100k(i, decimals);
    }

    const std::vector<Engine::FormatArg> args = {Engine::FormatArg(integers.back()), Engine::FormatArg(reals.back()),
                                                 Engine::FormatArg(1.5f), Engine::FormatArg(true),
                                                 Engine::FormatArg("text")};
    DUSKREACH_FUZZ_CHECK(InProportion(Engine::FormatWith(pattern, args), size), "a composite text is too long");
    (void)Engine::ToUpper(pattern);
    return 0;
}

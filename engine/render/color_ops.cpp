/*
 * Converts colours to and from hue, saturation and value, and to and from hex text. ShiftHue
 * passes through both HSV conversions and carries alpha around them. Parsing writes the caller's
 * colour only after every digit has been accepted.
 */
#include "engine/render/color_ops.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::Engine {

Hsv ToHsv(Color c) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0.f ? d / mx : 0.f;
    // Greys have no hue: h stays 0 and the divisions by d are skipped.
    if (d <= 0.f) return out;
    float h;
    if (mx == c.r)
        h = std::fmod((c.g - c.b) / d, 6.f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.f;
    else
        h = (c.r - c.g) / d + 4.f;
    // Magenta (1, 0, 1) takes the red branch with -1, so -60 degrees, which wraps to 300.
    h *= 60.f;
    if (h < 0.f) h += 360.f;
    out.h = h;
    return out;
}

Color FromHsv(Hsv hsv, float alpha) {
    float h = std::fmod(hsv.h, 360.f);
    if (h < 0.f) h += 360.f;
    float c = hsv.v * hsv.s;
    // The middle channel rises and falls within each pair of sectors: hue 90 gives x = c / 2, and
    // sector 1 makes that the red.
    float x = c * (1.f - std::fabs(std::fmod(h / 60.f, 2.f) - 1.f));
    float m = hsv.v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h / 60.f)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        // Sector 5, and also 6: a tiny negative hue plus 360 can round to 360 itself.
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, alpha};
}

Color ShiftHue(Color c, float degrees) {
    // No shift returns the exact colour, free of rounding from the round trip.
    if (degrees == 0.f) return c;
    Hsv hsv = ToHsv(c);
    hsv.h += degrees;
    return FromHsv(hsv, c.a);
}

bool ParseHtmlColor(std::string_view text, Color& c) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // The 255 stands as alpha when only six digits are given.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = text[i * 2 + k];
            unsigned d;
            if (ch >= '0' && ch <= '9')
                d = static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                d = static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                d = static_cast<unsigned>(ch - 'A' + 10);
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    c = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

std::string ToHtmlRgb(Color c) {
    // Clamping first keeps each channel to two digits; 0.5 becomes 127.5, rounded to 128, written
    // 80.
    auto q = [](float x) { return static_cast<unsigned>(std::lround(std::clamp(x, 0.f, 1.f) * 255.f)); };
    return fmt::format("{:02X}{:02X}{:02X}", q(c.r), q(c.g), q(c.b));
}

}  // namespace Duskreach::Engine

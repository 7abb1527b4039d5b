#pragma once
// Colour conversions: hue/saturation/value, hue rotation, and HTML-style hex text.
#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace Duskreach::Engine {

struct Hsv {
    float h = 0.f;  // degrees, [0, 360)
    float s = 0.f;
    float v = 0.f;
};

Hsv ToHsv(Color c);
Color FromHsv(Hsv hsv, float alpha = 1.f);
Color ShiftHue(Color c, float degrees);
// "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); false and c unchanged on bad text.
bool ParseHtmlColor(std::string_view text, Color& c);
// Upper-case "RRGGBB", without '#'.
std::string ToHtmlRgb(Color c);
// Multiplies every channel.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace Duskreach::Engine

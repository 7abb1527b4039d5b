#pragma once
// A sprite is a generated look, since the game has no art: a shape of a size with a fill
// colour and an optional outline, described by designer data.
//   {"name": "slime", "shape": "circle", "size": [0.8, 0.6], "color": "#5FBF4A",
//    "outline": "#1E3A17", "outlineWidth": 0.05, "pivot": [0.5, 0.2]}
#include "engine/core/math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Duskreach::Engine {

// A sector is a slice of a circle centred on the local +x axis (a cone telegraph that faces
// where its object's right() points).
enum class Shape { Box, Circle, Capsule, Triangle, Diamond, Ring, Sector };

struct Sprite {
    std::string name = "Sprite";
    Shape shape = Shape::Box;
    Vec2 size{1.f, 1.f};      // world units at scale 1
    Vec2 pivot{0.5f, 0.5f};   // 0..1 inside the size; the object's position sits here
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0.f;   // world units; 0 draws no outline
    float ringThickness = 0.25f;  // for rings: the band's share of the radius
    float sectorDegrees = 90.f;   // for sectors: the opening angle
};

// The shape names of designer data: "box", "circle", "capsule", "triangle", "diamond", "ring",
// "sector".
bool ParseShape(std::string_view name, Shape& shape);
const char* ToString(Shape shape);

// Missing fields keep their defaults; a bad field is logged and skipped.
Sprite SpriteFromJson(const nlohmann::json& data);
// Colours in designer data: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
bool ColorFromJson(const nlohmann::json& data, Color& c);

}  // namespace Duskreach::Engine

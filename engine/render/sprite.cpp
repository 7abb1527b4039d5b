/*
 * Builds sprites from designer JSON and translates shape names both ways. SpriteFromJson starts
 * from a default Sprite and overwrites one field at a time through the small parsers, which report
 * failure by returning false. A mistake in one field is logged and the rest are still read, so a
 * caller gets a usable sprite whatever the data holds.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"
#include "engine/render/color_ops.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Engine {

namespace {
struct ShapeName {
    Shape shape;
    const char* name;
};
// ParseShape and ToString both read this table, so a new Shape needs an entry here or it cannot be
// named in data and prints as "box".
constexpr ShapeName kShapes[] = {{Shape::Box, "box"},           {Shape::Circle, "circle"},
                                 {Shape::Capsule, "capsule"},   {Shape::Triangle, "triangle"},
                                 {Shape::Diamond, "diamond"},   {Shape::Ring, "ring"},
                                 {Shape::Sector, "sector"}};

// A single number fills both axes: 0.5 gives (0.5, 0.5). On failure v is left as it was, which is
// what keeps a field's default.
bool Vec2FromJson(const nlohmann::json& j, Vec2& v) {
    if (j.is_number()) {
        v = {j.get<float>(), j.get<float>()};
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}
}  // namespace

// The match is exact and case-sensitive; shape is written only when a name is found.
bool ParseShape(std::string_view name, Shape& shape) {
    for (const auto& s : kShapes)
        if (name == s.name) {
            shape = s.shape;
            return true;
        }
    return false;
}

const char* ToString(Shape shape) {
    for (const auto& s : kShapes)
        if (s.shape == shape) return s.name;
    return "box";
}

bool ColorFromJson(const nlohmann::json& j, Color& c) {
    if (j.is_string()) return ParseHtmlColor(j.get<std::string>(), c);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] is opaque red. Values go through a local array, so an
        // entry that is not a number leaves c untouched even when earlier ones were good. Nothing
        // is clamped to 0..1.
        float v[4] = {1.f, 1.f, 1.f, 1.f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        c = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

Sprite SpriteFromJson(const nlohmann::json& j) {
    Sprite s;
    if (!j.is_object()) {
        Log::Error("A sprite description must be an object; a plain box is used.");
        return s;
    }
    // A copy of the name for the log messages. The name field is read first so that later messages
    // carry it; until then they show the default.
    std::string name = s.name;
    auto bad = [&](const char* field) { Log::Error("Sprite '{}': the field '{}' is not valid and was skipped.", name, field); };
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            name = s.name = it->get<std::string>();
        else
            bad("name");
    }
    if (auto it = j.find("shape"); it != j.end())
        if (!it->is_string() || !ParseShape(it->get<std::string>(), s.shape)) bad("shape");
    if (auto it = j.find("size"); it != j.end())
        if (!Vec2FromJson(*it, s.size)) bad("size");
    if (auto it = j.find("pivot"); it != j.end())
        if (!Vec2FromJson(*it, s.pivot)) bad("pivot");
    if (auto it = j.find("color"); it != j.end())
        if (!ColorFromJson(*it, s.color)) bad("color");
    if (auto it = j.find("outline"); it != j.end())
        if (!ColorFromJson(*it, s.outlineColor)) bad("outline");
    if (auto it = j.find("outlineWidth"); it != j.end()) {
        // Zero is allowed here, as it means no outline, while the two fields below must be above
        // zero.
        if (it->is_number() && it->get<float>() >= 0.f)
            s.outlineWidth = it->get<float>();
        else
            bad("outlineWidth");
    }
    if (auto it = j.find("ringThickness"); it != j.end()) {
        // The thickness is a share of the radius, so it ends at 1, where the band reaches the
        // centre.
        if (it->is_number() && it->get<float>() > 0.f && it->get<float>() <= 1.f)
            s.ringThickness = it->get<float>();
        else
            bad("ringThickness");
    }
    if (auto it = j.find("sectorDegrees"); it != j.end()) {
        if (it->is_number() && it->get<float>() > 0.f && it->get<float>() <= 360.f)
            s.sectorDegrees = it->get<float>();
        else
            bad("sectorDegrees");
    }
    return s;
}

}  // namespace Duskreach::Engine

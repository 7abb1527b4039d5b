/*
 * Reads eases, layer masks and sizes from designer JSON, each from either a number or a more
 * readable form. The overloads stand in the namespace of the engine types, where
 * argument-dependent lookup finds them for any reader.
 */
#include "combat/reaction_effect_data.h"

#include <iterator>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

void from_json(const Json& json, Ease& ease) {
    if (json.is_number_integer()) {
        ease = static_cast<Ease>(json.get<int>());
        return;
    }
    const std::string text = json.get<std::string>();
    // The position of a name becomes the enum value, so the names must stand in the enum's order.
    for (std::size_t i = 0; i < std::size(EnumNames<Ease>::names); ++i)
        if (EnumNames<Ease>::names[i] == text) ease = static_cast<Ease>(i);
}

void from_json(const Json& json, LayerMask& mask) {
    if (json.is_number()) {
        // The number is a set of bits, not a layer index: 5 means layers 0 and 2.
        mask = LayerMask(json.get<std::uint32_t>());
        return;
    }
    LayerMask result;
    for (const auto& layer : json) {
        const int index = LayerMask::NameToLayer(layer.get<std::string>());
        if (index >= 0) result = result | LayerMask::Only(index);
    }
    // A list replaces the old mask and is not merged into it.
    mask = result;
}

void from_json(const Json& json, Vec3& value) {
    if (json.is_number()) {
        const float s = json.get<float>();
        value = {s, s, s};
        return;
    }
    value.x = json.value("x", value.x);
    value.y = json.value("y", value.y);
    value.z = json.value("z", value.z);
}

}  // namespace Duskreach::Engine

namespace Duskreach::Combat::ReactionData {

void ReadLayerMask(const Engine::Json& json, const char* name, Engine::LayerMask& mask) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    from_json(*it, mask);
}

}  // namespace Duskreach::Combat::ReactionData

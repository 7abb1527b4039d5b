/*
 * Holds what the strategies share: reading their common fields, turning layer names into a mask,
 * and small helpers for vectors and description lines. The strategies' own ReadFields call the one
 * here first and then read their extra members.
 */
#include "abilities/targeting/targeting_strategy.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace Duskreach::Abilities::Targeting {

void TargetingStrategy::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "targetingType", targetingType);
    ReadMember(data, "indicatorMaterial", indicatorMaterial);
    ReadMember(data, "targetingRange", targetingRange);
    ReadMember(data, "targetingWidth", targetingWidth);
    ReadMember(data, "rangeRequired", rangeRequired);
}

Engine::LayerMask ReadLayerMask(const Engine::Json& data, const char* member, Engine::LayerMask fallback) {
    auto it = data.find(member);
    // Absent and null both mean unset and keep the fallback, but an empty list is a real value and
    // replaces it with a mask that has no layers added.
    if (it == data.end() || it->is_null()) return fallback;
    if (!it->is_array()) throw Engine::JsonError(member, "a layer mask is a list of layer names");
    Engine::LayerMask mask;
    for (const auto& name : *it) {
        const std::string layerName = name.get<std::string>();
        const int layer = Engine::LayerMask::NameToLayer(layerName);
        if (layer < 0)
            Engine::Log::Error("{}: no physics layer named \"{}\"", member, layerName);
        else
            mask = mask | Engine::LayerMask::Only(layer);
    }
    return mask;
}

Engine::Vec3 NormalizedOrZero(Engine::Vec3 v) {
    const float m = v.Magnitude();
    // The threshold keeps a near-zero length from being divided by; (3, 4, 0) gives (0.6, 0.8, 0).
    return m > 1e-5f ? Engine::Vec3(v.x / m, v.y / m, v.z / m) : Engine::Vec3{};
}

std::string RangeLine(std::string_view label, float value) {
    return fmt::format("{}: <color=#4BFF4A>{}</color>\n", label, value);
}

}  // namespace Duskreach::Abilities::Targeting

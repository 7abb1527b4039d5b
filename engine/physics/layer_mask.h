#pragma once
// Physics layers: 32 named layers and which pairs of them collide, read from
// data/physics/layers.json. A LayerMask is a set of layers for queries and contact rules.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

inline constexpr int kLayerCount = 32;

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;

    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Nothing() { return LayerMask(); }
    static constexpr LayerMask Only(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
    }
    // Every layer but "Ignore Raycast" (layer 2): what a query sees when no mask is given.
    static constexpr LayerMask DefaultRaycastLayers() { return ~Only(2); }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

// The layer table the whole game shares. It loads physics/layers.json from the data folder on
// first use.
class PhysicsLayers {
public:
    // Replaces the table from a file or a text. On any error the message is logged, the
    // current table is kept and false is returned.
    static bool Load(const std::string& path);
    static bool LoadFromText(std::string_view json, std::string_view source = "layers");
    static std::string DefaultPath();

    static bool Collide(int layerA, int layerB);
    static void SetCollide(int layerA, int layerB, bool collide);
    // The mask of layers that layer collides with.
    static LayerMask CollisionMask(int layer);
};

}  // namespace Duskreach::Engine

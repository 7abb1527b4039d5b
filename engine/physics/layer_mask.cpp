/*
 * Keeps one process-wide table of layer names and collision rows, and answers name lookups and
 * pair tests from it. Lookups go through Table(), which loads the file on first use and again when
 * the data folder changes. A load parses into a separate table and replaces the shared one only
 * after the whole text has passed its checks, so a bad file leaves the old rules intact.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/data_folder.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>

namespace Duskreach::Engine {
namespace {

// A layer's index is also its bit in a mask. Names are unique except for "", which marks an
// unnamed layer, and the rows are kept symmetric: bit b of row a equals bit a of row b.
struct LayerTable {
    std::array<std::string, kLayerCount> names{};
    std::array<std::uint32_t, kLayerCount> collides{};  // row i: the layers i collides with
    bool loaded = false;
    std::uint64_t folderGeneration = 0;  // the data folder the table was read from
};

LayerTable BuiltInTable() {
    LayerTable t;
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    t.collides.fill(0xffffffffu);
    return t;
}

LayerTable& Table() {
    static LayerTable table = BuiltInTable();
    // Read again when the data folder changes: a table read from another folder (or none)
    // would otherwise name the wrong layers for the rest of the process.
    const std::uint64_t generation = DataFolder::Generation();
    if (!table.loaded || table.folderGeneration != generation) {
        table.loaded = true;  // set first: a failed load must not retry on every lookup
        // Both fields must be set before the load for another reason: LoadFromText calls Table()
        // itself, and would recurse without end if this call still looked out of date.
        table.folderGeneration = generation;
        PhysicsLayers::Load(PhysicsLayers::DefaultPath());
    }
    return table;
}

// Also guards the shifts below: shifting a 32-bit value by a negative count or by 32 or more is
// undefined.
bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const LayerTable& t = Table();
    // Unnamed layers hold "", so an empty name would otherwise match the first of them, layer 3 in
    // the built-in table.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (t.names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (!Valid(layer)) return {};
    return Table().names[static_cast<std::size_t>(layer)];
}

// With the built-in names, {"Water", "UI"} gives bits 4 and 5, a value of 48. If no name is known
// the mask is empty, which matches no layer.
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask: there is no physics layer named '{}'.", name);
            continue;
        }
        mask = mask | Only(layer);
    }
    return mask;
}

std::string PhysicsLayers::DefaultPath() { return DataFolder::File("physics/layers.json").string(); }

bool PhysicsLayers::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Physics layers: cannot open '{}'; the built-in layers stay in use.", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), path);
}

bool PhysicsLayers::LoadFromText(std::string_view json, std::string_view source) {
    LayerTable& current = Table();
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Physics layers: '{}' is not a JSON object; the layers were not changed.", source);
        return false;
    }
    LayerTable next;
    next.loaded = true;
    // Carries over the current generation so that the next lookup does not take this table for an
    // outdated one and load the default file over it.
    next.folderGeneration = current.folderGeneration;
    next.collides.fill(0xffffffffu);
    const auto layers = doc.find("layers");
    // A shorter array is fine: the remaining layers stay unnamed. Built-in names are not merged
    // in, so a file must list those it wants to keep.
    if (layers == doc.end() || !layers->is_array() || layers->size() > kLayerCount) {
        Log::Error("Physics layers: '{}' needs \"layers\", an array of at most {} names.", source, kLayerCount);
        return false;
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
        const auto& name = (*layers)[i];
        if (!name.is_string()) {
            Log::Error("Physics layers: '{}' layer {} is not a name.", source, i);
            return false;
        }
        std::string s = name.get<std::string>();
        // Compares with earlier entries only, which is enough to find a repeat. Empty names skip
        // the check, as several layers may be unnamed.
        for (std::size_t k = 0; k < i && !s.empty(); ++k) {
            if (next.names[k] == s) {
                Log::Error("Physics layers: '{}' names layer '{}' twice.", source, s);
                return false;
            }
        }
        next.names[i] = std::move(s);
    }
    // Optional: without it all layers collide with each other.
    const auto ignore = doc.find("ignoreCollisions");
    if (ignore != doc.end()) {
        if (!ignore->is_array()) {
            Log::Error("Physics layers: '{}' \"ignoreCollisions\" must be an array of name pairs.", source);
            return false;
        }
        for (const auto& pair : *ignore) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::Error("Physics layers: '{}' has an entry in \"ignoreCollisions\" that is not a pair of names.", source);
                return false;
            }
            int a = -1, b = -1;
            for (int i = 0; i < kLayerCount; ++i) {
                const std::string& n = next.names[static_cast<std::size_t>(i)];
                // Skipping unnamed layers makes "" in a pair an unknown layer. Both names may be
                // the same; then a equals b and the layer stops colliding with itself.
                if (n.empty()) continue;
                if (n == pair[0].get<std::string>()) a = i;
                if (n == pair[1].get<std::string>()) b = i;
            }
            if (a < 0 || b < 0) {
                Log::Error("Physics layers: '{}' ignores a collision of an unknown layer ({}, {}).", source,
                           pair[0].get<std::string>(), pair[1].get<std::string>());
                return false;
            }
            // Clears both directions to keep the rows symmetric. For layers 4 and 5, row 4 becomes
            // 0xffffffdf and row 5 becomes 0xffffffef, if nothing else was cleared.
            next.collides[static_cast<std::size_t>(a)] &= ~(1u << b);
            next.collides[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
    current = std::move(next);
    return true;
}

bool PhysicsLayers::Collide(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return ((Table().collides[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

// Changes only the table in memory, so a later successful load discards it. Contacts that already
// exist are not refiltered here.
void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    LayerTable& t = Table();
    if (collide) {
        t.collides[static_cast<std::size_t>(a)] |= 1u << b;
        t.collides[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        t.collides[static_cast<std::size_t>(a)] &= ~(1u << b);
        t.collides[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

// A layer out of range gets the empty mask, in line with Collide, which answers false for it.
LayerMask PhysicsLayers::CollisionMask(int layer) {
    if (!Valid(layer)) return LayerMask();
    return LayerMask(Table().collides[static_cast<std::size_t>(layer)]);
}

}  // namespace Duskreach::Engine

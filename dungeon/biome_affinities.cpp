/*
 * Turns the designer's nested name table into numbers keyed by biome and reaction and hands it to
 * the biome manager. Names are matched by linear search against the enum names, and a bad entry
 * costs only itself, not the rest of the table.
 */
#include "dungeon/biome_affinities.h"

#include "dungeon/biome_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace Duskreach::Combat {

namespace {
const auto& kNames = Engine::EnumNames<ReactionType>::names;  // None, the last, is no reaction
// Stops short of None, so a "None" key in the data is reported as unknown.
constexpr int kReactions = 12;
constexpr const char* kAddress = "Dungeon/BiomeAffinities";
}  // namespace

std::string_view ReactionName(ReactionType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kReactions ? kNames[i] : std::string_view();
}

BiomeAffinityTable ReadBiomeAffinities(const Engine::Json& data) {
    BiomeAffinityTable table;
    if (!data.is_object()) return table;
    for (auto biome = data.begin(); biome != data.end(); ++biome) {
        int b = 0;
        while (b < Dungeon::kBiomeCount && Dungeon::BiomeName(static_cast<Dungeon::Biome>(b)) != biome.key()) ++b;
        // b reaches kBiomeCount when no name matched; a known biome whose value is not an object
        // is skipped here too.
        if (b == Dungeon::kBiomeCount || !biome->is_object()) {
            Engine::Log::Error("Biome affinities: unknown biome {}", biome.key());
            continue;
        }
        auto& row = table[static_cast<Dungeon::Biome>(b)];
        // Zeroes come first, so reactions left out or rejected below still have an entry.
        for (int r = 0; r < kReactions; ++r) row[static_cast<ReactionType>(r)] = 0.f;
        for (auto reaction = biome->begin(); reaction != biome->end(); ++reaction) {
            int r = 0;
            while (r < kReactions && kNames[r] != reaction.key()) ++r;
            if (r == kReactions || !reaction->is_number()) {
                Engine::Log::Error("Biome affinities: unknown reaction {} in {}", reaction.key(), biome.key());
                continue;
            }
            row[static_cast<ReactionType>(r)] = reaction->get<float>();
        }
    }
    return table;
}

bool LoadBiomeAffinities(Dungeon::BiomeManager& biomes) {
    Engine::AssetHandle handle = Engine::Assets::Load(kAddress);
    const Engine::Asset* asset = handle.result();
    if (!asset) {
        Engine::Log::Error("Biome affinities could not be loaded from {}", kAddress);
        return false;
    }
    // Replaces the whole table, so biomes absent from the asset lose their earlier rows.
    biomes.biomeAffinitiesDictionary = ReadBiomeAffinities(asset->data);
    return true;
}

}  // namespace Duskreach::Combat

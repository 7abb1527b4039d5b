#pragma once
// The designer table of how much each biome favours each reaction, in percent points: a
// reaction's damage grows by affinity / 100 of a point of reaction bonus, a reagent hit's by the
// same share of reagent bonus. Kept by the run scene's biome manager.
#include "combat/biome_affinity_source.h"
#include "engine/save/json.h"

#include <map>
#include <string_view>

namespace Duskreach::Dungeon {
class BiomeManager;
}

namespace Duskreach::Combat {

// The reaction's own name ("Quench" ... "Erode"); empty for None or a value outside the list.
std::string_view ReactionName(ReactionType type);

// {"Castle": {"Quench": 0, ...}, ...}. Unknown biome or reaction names are logged and skipped;
// every reaction missing from a listed biome reads as 0.
BiomeAffinityTable ReadBiomeAffinities(const Engine::Json& data);

// Fills the manager's table from the designer asset "Dungeon/BiomeAffinities"; false (logged)
// when the asset cannot be had, leaving the table as it was.
bool LoadBiomeAffinities(Dungeon::BiomeManager& biomes);

}  // namespace Duskreach::Combat

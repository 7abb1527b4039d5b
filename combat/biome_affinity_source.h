#pragma once
// The current biome and how much each biome favours each reaction, as the combat model reads them
// for reaction and reagent damage. The run scene's biome keeper (Dungeon::BiomeManager) is the
// one holder, and names itself here when it is created.
#include "foundation/shared/biome.h"
#include "foundation/shared/reaction_type.h"

#include <map>

namespace Duskreach::Combat {

// Biome -> reaction -> affinity in percent points.
using BiomeAffinityTable = std::map<Dungeon::Biome, std::map<ReactionType, float>>;

class BiomeAffinitySource {
public:
    // The run scene's biome keeper; none without one.
    static const BiomeAffinitySource* Current() { return find_ ? find_() : nullptr; }

    Dungeon::Biome currentBiome = Dungeon::Biome::Castle;
    // Designer data: biome -> reaction -> affinity in percent points, every reaction in every
    // biome.
    BiomeAffinityTable biomeAffinitiesDictionary;

protected:
    ~BiomeAffinitySource() = default;
    // The holder names, once, how to find the current one.
    static void SetFinder(const BiomeAffinitySource* (*find)()) { find_ = find; }

private:
    static inline const BiomeAffinitySource* (*find_)() = nullptr;
};

}  // namespace Duskreach::Combat

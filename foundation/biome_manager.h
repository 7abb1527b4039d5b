#pragma once
// The run scene's keeper of the current biome and of the biome-to-reaction affinities.
#include "foundation/biome.h"
#include "foundation/singleton.h"

#include <map>

namespace Duskreach::Combat {
enum class ReactionType;
}

namespace Duskreach::Dungeon {

class BiomeManager : public Foundation::Singleton<BiomeManager> {
public:
    Biome currentBiome = Biome::Castle;
    float currentBiomeShiftChance = 0.f;
    // Designer data: biome -> reaction -> affinity in percent points, every reaction in every
    // biome.
    std::map<Biome, std::map<Combat::ReactionType, float>> biomeAffinitiesDictionary;
};

}  // namespace Duskreach::Dungeon

#pragma once
// The walkable town from its designer data (data/town/TownLayout.json): five areas of ground and
// buildings, its characters, the guild hall's class characters and the porters between areas.
// Each character is an object named "Character_" + its key, standing at its world position.
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Meta {
class TownSceneManager;
}

namespace Duskreach {

struct TownLayout {
    Engine::Vec3 spawnPosition{};
    std::string music;
};

// Builds the areas under root and hands them to the town manager; a broken layout logs and
// leaves a bare town.
TownLayout BuildTownLayout(Engine::Object& root, Meta::TownSceneManager& town);

}  // namespace Duskreach

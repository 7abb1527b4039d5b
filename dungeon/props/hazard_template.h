#pragma once
// The scene object of one hazard under a spawner: its sprite, its trigger, its stat sheet and
// health, and its effect visual (with a contact damage dealer for the zone kinds). Harmful kinds
// wear a red-orange warning ring, helpful ones a green-blue one, so a player reads them at a
// glance. Nothing of it blocks a walk.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Dungeon {

class EnvironmentHazard;
class EnvironmentHazardSpawner;
struct EnvironmentHazardSO;

// A spawner at a local position under parent holding one hazard of the asset's kind; configured
// at once, or left hidden and inert for a later InitializeHazard.
EnvironmentHazardSpawner& CreateHazardSpawner(Engine::Object& parent, Engine::Vec3 localPosition, const EnvironmentHazardSO& hazard,
                                              bool configure = true);

// Whether a kind does the player good (heals or fills) rather than harm.
bool IsHelpfulHazard(const EnvironmentHazardSO& hazard);

}  // namespace Duskreach::Dungeon

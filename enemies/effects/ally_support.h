#pragma once
// Who an ally-support move reaches: every living enemy of the scene (global), or those whose
// colliders of the searched kind lie within range of the user. Each entity is reached once,
// however many of its colliders the search finds.
#include "enemies/effects/effect_support.h"

namespace Duskreach::Enemies::Effects {

std::vector<Combat::Health*> SupportReceivers(Engine::Object& user, bool isGlobal, float range, Engine::LayerMask mask,
                                              ColliderKind kind, bool onlyEnemies);

}  // namespace Duskreach::Enemies::Effects

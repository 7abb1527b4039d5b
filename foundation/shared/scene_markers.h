#pragma once
// Marker components for designer data: they have no fields and no behaviour, and nothing in
// the game looks them up.
#include "engine/core/component.h"

namespace Duskreach::Foundation {

class Indestructible : public Engine::CloneableComponent<Indestructible> {};
class ProjectileBlock : public Engine::CloneableComponent<ProjectileBlock> {};
class ComponentIndentifier : public Engine::CloneableComponent<ComponentIndentifier> {};

}  // namespace Duskreach::Foundation

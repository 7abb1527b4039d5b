#pragma once
// An element an attack can carry.
#include "combat/element_type.h"

namespace Duskreach::Combat {

class EntityStats;
class Health;

class Element {
public:
    ElementType type = ElementType::None;

    static constexpr float kBurnTickInterval = 0.25f;

    // Starts one burn on the target: a tick at once and one every 0.25 s for burnDuration
    // seconds, growing with each tick. Each call is an independent burn. The target needs a stat
    // sheet and a combat hub next to its health.
    static void ApplyBurn(EntityStats* applier, Health* target, float burnDuration);
};

}  // namespace Duskreach::Combat

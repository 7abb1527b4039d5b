#pragma once
// An entity that shoots and can be aimed at: where its projectiles leave and where, on its
// body, shots, impacts and element visuals go. The player's combat entity and the enemy brain
// implement it; the stat sheet exposes it to the damage code.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Combat {

class IRangedEntity {
public:
    virtual ~IRangedEntity() = default;
    virtual void PerformRangedAttack() = 0;
    virtual Engine::Vec3 GetFirePoint() const = 0;
    virtual Engine::Vec3 GetRangedTarget() const = 0;
    // The aim point's node (not the entity's root): a parent for attached visuals.
    virtual Engine::Object* GetTransform() const = 0;
};

}  // namespace Duskreach::Combat

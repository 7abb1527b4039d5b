#pragma once
// The damage rig an enemy's look copies onto its body: the reach and hit of its melee swing and
// of its ground strikes, and the point its shots leave from. Disposing of it destroys the rig,
// so that a pooled body reused for another kind carries none of it.
#include "combat/damage_parameters.h"
#include "engine/core/component.h"

namespace Duskreach::Enemies {

class EnemyColliders : public Engine::Component {
public:
    Engine::Handle<Engine::Object> firePoint;
    float meleeReach = 0.8f;
    float meleeRadius = 0.7f;
    Combat::DamageParameters damage;

    Engine::Object* GetFirePoint() const { return firePoint.get(); }
    void Dispose();
};

}  // namespace Duskreach::Enemies

#pragma once
// The rift waves of TwilightRift and of its enemy copy: owned wave pieces that glide a set
// distance, easing out, and strike each target they pass once per wave. The player's waves
// strike the room's living enemies; an enemy's waves strike the player.
#include "combat/damage_parameters.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Engine {
class World;
}
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Passives {

class TwilightWaves {
public:
    struct Launch {
        Engine::Vec3 from{};
        Engine::Vec3 direction{1.f, 0.f, 0.f};  // a unit vector
        float distance = 4.f;
        float speed = 8.f;
        float size = 1.f;
        Combat::DamageParameters damage;  // the owner's bonus already added
        Engine::Handle<Combat::EntityStats> owner;
        bool playerOwned = true;
    };

    void Start(Engine::World& world, const Launch& launch);
    void Tick(float dt);
    void Drop();
    int moving() const;
    static float HitRadius(float size) { return 0.6f * size; }

private:
    struct Wave {
        Engine::ObjectHandle piece;
        Launch launch;
        float t = 0.f;
        float duration = 0.f;
        bool active = false;
        std::vector<Engine::Handle<Combat::EntityStats>> struck;
    };
    void Strike(Wave& wave);
    std::vector<Wave> waves_;
};

}  // namespace Duskreach::Passives

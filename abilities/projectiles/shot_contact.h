#pragma once
// Which contacts a flying shot flies on through. A body with hit points carries a solid collider
// that walls stop and a trigger hurtbox that hits land on; a fast shot often meets both in one
// physics step, the solid one reported first, and a shot that ended there would never reach the
// hurtbox. Areas that hurt by touch (a damage area on the floor, a reaction's field, a body's
// armed touch, a beam) lie around or under what the shot is flying at, and do not stop it either.
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Abilities::Projectiles {

// True for the solid collider of something with hit points and for an area that hurts by touch.
bool ShotPassesOver(const Engine::Collider& other);

}  // namespace Duskreach::Abilities::Projectiles

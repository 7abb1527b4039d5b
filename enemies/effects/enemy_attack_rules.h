#pragma once
// What the enemy attack steps share: the element roll, the hit on a ground hit box, the
// pooled take (condition bundles are read as the area strikes read them).
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/save/json.h"

#include <memory>
#include <string_view>

namespace Duskreach::Combat {
class ConditionParameters;
class DamageParameters;
class Element;
class EntityStats;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class Collider;
class Component;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Enemies::Effects {

// The element of the type when apply is set and a whole percent draw lands (Engine::RollWholePercent).
const Combat::Element* RollElement(bool apply, Combat::ElementType type, float chance);

// The hit of an enemy attack on one collider: the damage (ground hit box rule on) when damage
// is on, then the conditions on the struck root's combat hub.
void ApplyHit(const Engine::Collider& collider, Combat::EntityStats* caster, const Combat::DamageParameters* damage,
              const Combat::Element* element, const Combat::ConditionParameters* conditions);

// A vector from designer data, [x, y] or [x, y, z]; left as it was when absent.
void ReadVec3(const Engine::Json& data, const char* member, Engine::Vec3& value);

// An object of the pool key, placed and still switched off; none without a pool or key.
Engine::Component* TakePooled(std::string_view key, Engine::Vec3 position, float rotationZ = 0.f);

// The user's living enemy body, or none.
bool UserIsLivingEnemy(const Engine::Object* user);

}  // namespace Duskreach::Enemies::Effects

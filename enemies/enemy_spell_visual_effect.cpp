/*
 * Switches a telegraph visual on and off through its object's active flag, and turns it from the
 * scale captured at creation.
 */
#include "enemies/enemy_spell_visual_effect.h"

#include "engine/core/object.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Enemies {

void EnemySpellVisualEffect::OnCreate() { baseScale_ = object().localScale(); }

void EnemySpellVisualEffect::EnableVisualEffect() { object().SetActive(true); }

void EnemySpellVisualEffect::DisableVisualEffect() { object().SetActive(false); }

void EnemySpellVisualEffect::TurnToward(Engine::Vec2 direction) {
    Engine::Object& o = object();
    o.SetLocalRotationZ(Foundation::Utils::GetAngleFromVector(Engine::Vec3{direction.x, direction.y, 0.f}) + 90.f);
    // The cosine of 45 degrees is about 0.707, so a base height of 2 becomes 1.41; starting from
    // baseScale_ keeps repeated turns from shrinking it further.
    const float tilt = alignWithCamera ? std::cos(45.f * Engine::kDegToRad) : 1.f;
    o.SetLocalScale({baseScale_.x, baseScale_.y * tilt, baseScale_.z});
}

}  // namespace Duskreach::Enemies

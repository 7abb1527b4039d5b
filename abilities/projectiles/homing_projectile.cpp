/*
 * Adds steering to the straight projectile. The launch remembers the target and looks up its aim
 * facet; Tick then points movingDirection_ and the sprite at the target before handing over to the
 * base flight, which uses that direction.
 */
#include "abilities/projectiles/homing_projectile.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Projectiles {

namespace {
// Without an aim facet, a body is struck at its chest rather than its feet.
constexpr Engine::Vec3 kChestOffset{0.f, 0.5f, 0.f};
}  // namespace

void HomingProjectile::InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                                            Engine::Vec3 movingDirection,
                                            const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                            Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                            const Combat::Element* element) {
    BaseProjectile::InitialiseProjectile(projectileData, owner, target, movingDirection, conditionParameters, skillAction,
                                         passiveCategory, element);
    target_ = target;
    // Cleared before the null check, so that a reused projectile cannot keep the aim facet of its
    // former target.
    rangedHolder_ = nullptr;
    rangedTarget_ = nullptr;
    if (!target) return;
    for (const auto& component : target->components())
        if (auto* ranged = dynamic_cast<Combat::IRangedEntity*>(component.get())) {
            // The facet is a plain pointer that cannot tell when it dies, so the component it was
            // found on is kept as a handle and checked before use.
            rangedHolder_ = component.get();
            rangedTarget_ = ranged;
            break;
        }
}

void HomingProjectile::Tick() {
    Engine::Object* target = target_.get();
    const Combat::Health* health = target ? target->GetComponent<Combat::Health>() : nullptr;
    // A target without Health is not followed either; the last direction then stays.
    if (health && !health->IsDead()) {
        const bool ranged = rangedTarget_ && rangedHolder_;
        // Without the facet, a target at (3, 2) is aimed at (3, 2.5).
        const Engine::Vec3 aim = ranged ? rangedTarget_->GetRangedTarget() : target->position() + kChestOffset;
        movingDirection_ = Targeting::NormalizedOrZero(aim - object().position());
        object().SetRotationZ(Foundation::Utils::GetAngleFromVector(movingDirection_));
    }
    BaseProjectile::Tick();
}

}  // namespace Duskreach::Abilities::Projectiles

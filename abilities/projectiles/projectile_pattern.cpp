/*
 * Launches a formation of child projectiles and carries it as one body until its range or its
 * first beam's time is spent. A launch notes the laid-out positions once, copies the flight values
 * out of the data, turns the parent, arms the children and then starts the routines. Motion drives
 * shots frame by frame while LaserTimeout ends beams; both finish in DisableProjectile, which
 * restores the layout before the object goes inactive.
 */
#include "abilities/projectiles/projectile_pattern.h"

#include "abilities/projectiles/homing_projectile.h"
#include "abilities/projectiles/laser_projectile.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Projectiles {

void ProjectilePattern::OnCreate() {
    if (!projectileArray.empty()) return;
    for (Engine::Object* child : object().children())
        if (child->GetComponent<IFireable>()) projectileArray.emplace_back(*child);
}

// Runs its body on the first launch only, before a child has flown, so a later launch cannot
// record displaced children as the layout. A null child keeps a zero entry, which holds both
// arrays to the same indices.
void ProjectilePattern::RecordPositions() {
    if (positionsRecorded_) return;
    positionsRecorded_ = true;
    projectilePositions_.assign(projectileArray.size(), Engine::Vec3{});
    for (std::size_t i = 0; i < projectileArray.size(); ++i) {
        if (Engine::Object* child = projectileArray[i].get())
            projectilePositions_[i] = child->localPosition();
        else
            Engine::Log::Error("Projectile at index {} is null.", i);
    }
}

void ProjectilePattern::InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                                             Engine::Vec3 movingDirection,
                                             const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                             Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                             const Combat::Element* element) {
    DUSKREACH_ASSERT(projectileData, "a pattern needs its data");
    RecordPositions();
    // The first child decides for the whole formation, so shots and beams must not be mixed. With
    // no first child both flags stay false and the empty parent moves as a plain shot.
    Engine::Object* first = projectileArray.empty() ? nullptr : projectileArray.front().get();
    homingProjectiles_ = first && first->GetComponent<HomingProjectile>();
    LaserProjectile* firstLaser = first ? first->GetComponent<LaserProjectile>() : nullptr;
    laserProjectiles_ = firstLaser != nullptr;

    const ProjectileData& data = *projectileData;
    // Copies, because Motion raises the speed and uses up the range during flight while the data
    // itself stays const.
    projectileSpeed_ = data.speed;
    projectileAcceleration_ = data.acceleration;
    projectileRange_ = data.GetRange();
    directionVector_ = movingDirection;

    // Cleared first so that a pooled pattern does not steer at its previous target. The raw
    // interface pointer may be used only while the handle to its component still resolves, which
    // Motion checks.
    rangedHolder_ = nullptr;
    rangedTarget_ = nullptr;
    if (target)
        for (const auto& component : target->components())
            if (auto* ranged = dynamic_cast<Combat::IRangedEntity*>(component.get())) {
                rangedHolder_ = component.get();
                rangedTarget_ = ranged;
                break;
            }

    // The children receive a zero direction below, so this turn of the parent is what aims the
    // formation.
    object().SetRotationZ(Foundation::Utils::GetAngleFromVector(movingDirection));
    object().SetActive(true);
    for (const Engine::ObjectHandle& handle : projectileArray)
        if (Engine::Object* child = handle.get())
            if (IFireable* fireable = child->GetComponent<IFireable>())
                fireable->InitialiseProjectile(projectileData, owner, target, Engine::Vec3{}, conditionParameters,
                                               skillAction, passiveCategory, element);

    projectileChargeTimer_ = data.projectileChargeTime > 0.f ? data.projectileChargeTime : 0.f;
    // A launch without spin must not inherit the tween of the one before.
    tween_.Kill();
    if (data.doSpinProjectile) Foundation::Utils::SpinTween(object(), data.projectileSpinSettings, tween_);
    // Must follow the arming loop: a beam's lifetime reads 0 until it has been launched, which
    // would end the formation at once.
    if (laserProjectiles_)
        Engine::Routines::Start(*this, LaserTimeout(this, firstLaser->GetLaserProjectileLifeTime()), {.killOnDisable = true});
    Engine::Routines::Start(*this, Motion(this), {.killOnDisable = true});
}

Engine::Routine ProjectilePattern::LaserTimeout(Engine::Handle<ProjectilePattern> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self) self->DisableProjectile();
}

Engine::Routine ProjectilePattern::Motion(Engine::Handle<ProjectilePattern> self) {
    // A formation of beams never moves.
    if (self->laserProjectiles_) co_return;
    if (self->projectileChargeTimer_ > 0.f) co_await Engine::WaitSeconds(self->projectileChargeTimer_);
    // The handle is tested again after a wait, since the pattern can be destroyed while the
    // routine sleeps.
    while (self) {
        const float dt = Engine::Routines::DeltaTime();
        if (self->homingProjectiles_ && self->rangedTarget_ && self->rangedHolder_)
            self->directionVector_ =
                Targeting::NormalizedOrZero(self->rangedTarget_->GetRangedTarget() - self->object().position());
        // The step follows directionVector_, not the object's rotation, so spin does not bend the
        // path. At speed 10 with a unit direction and 0.02 s frames a step is 0.2, and a range of
        // 5 lasts about 25 frames.
        const Engine::Vec3 step = self->directionVector_ * (self->projectileSpeed_ * dt);
        self->object().SetPosition(self->object().position() + step);
        if (self->projectileAcceleration_ > 0.f) self->projectileSpeed_ += self->projectileAcceleration_ * dt;
        self->projectileRange_ -= step.Magnitude();
        co_await Engine::NextFrame();
        if (!self) co_return;
        // Strictly below: a formation that does not move never runs out.
        if (self->projectileRange_ < 0.f) {
            self->DisableProjectile();
            co_return;
        }
    }
}

void ProjectilePattern::DisableProjectile() {
    // Bounded by both arrays: before the first launch no positions are recorded, so no child is
    // moved.
    for (std::size_t i = 0; i < projectileArray.size() && i < projectilePositions_.size(); ++i)
        if (Engine::Object* child = projectileArray[i].get()) child->SetLocalPosition(projectilePositions_[i]);
    object().SetActive(false);
}

void ProjectilePattern::OnDisable() { tween_.Kill(); }

}  // namespace Duskreach::Abilities::Projectiles

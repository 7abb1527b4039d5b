/*
 * Runs a straight shot from launch through an optional charge to the end of its range or a
 * contact. InitialiseProjectile has to come first, since Tick and OnTriggerEnter do nothing until
 * projectileData_ is set. Tick counts the charge down, restores the plain look, then lets
 * MoveProjectile spend range_. Spent range, contact and explosion all end in DisableProjectile,
 * which destroys the object or switches it off for reuse. Because of that reuse, a launch rewrites
 * the state left by the previous flight.
 */
#include "abilities/projectiles/base_projectile.h"

#include "abilities/projectiles/impact_explosion.h"
#include "abilities/projectiles/shot_contact.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "combat/projectile_data.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Abilities::Projectiles {

namespace {
constexpr std::string_view kGroundHitboxTag = "GroundHitbox";

Engine::Vec3 Lerp(Engine::Vec3 a, Engine::Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

// Looks up only what is not already set. A component the object lacks stays null, which is why the
// later code tests each one before use.
void BaseProjectile::OnCreate() {
    if (!mainSprite) mainSprite = object().GetComponent<Engine::SpriteRenderer>();
    if (!damageSource) damageSource = object().GetComponent<Combat::DamageSource>();
    if (!capsuleCollider) capsuleCollider = object().GetComponent<Engine::CapsuleCollider>();
    if (!boxCollider) boxCollider = object().GetComponent<Engine::BoxCollider>();
}

void BaseProjectile::InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* /*target*/,
                                          Engine::Vec3 movingDirection,
                                          const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                          Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                          const Combat::Element* element) {
    DUSKREACH_ASSERT(projectileData, "a projectile needs its data");
    projectileData_ = projectileData;
    // Shares ownership when the data is held by a shared_ptr, so it lasts as long as the shot
    // refers to it. Otherwise the lock gives null and the raw pointer relies on the caller to keep
    // the data alive.
    heldData_ = projectileData->weak_from_this().lock();
    owner_ = owner;
    movingDirection_ = movingDirection;
    skillData_ = projectileData->GetExplosionData();
    projectileElement_ = element ? element->elementType : Combat::ElementType::None;

    const ProjectileData& data = *projectileData;
    chargeElapsed_ = 0.f;
    object().SetLocalScale(data.modifyScaleOnCharge ? data.projectileChargeStartScale : data.GetProjectileSize());
    // Radial kinds keep the rotation the object already has.
    if (!data.radialDirection) object().SetRotationZ(Foundation::Utils::GetAngleFromVector(movingDirection));

    projectileChargeTime_ = data.projectileChargeTime > 0.f ? data.projectileChargeTime : 0.f;
    const bool charging = projectileChargeTime_ > 0.f;
    ApplySpriteLook(charging);
    // Left false for a charging shot, so that the first Tick after the charge swaps the charge
    // colour for white, once.
    isProjectileMaterialSet_ = !charging;

    SetCollider();
    speed_ = data.speed;
    acceleration_ = data.acceleration;
    range_ = data.GetRange();
    SetDamageSource(data.GetDamageParameters(), owner, conditionParameters, skillAction, passiveCategory, element);
    // Activated after the setup, so a shot taken inactive from its pool does not go live with the
    // collider or damage of its last flight.
    object().SetActive(true);
}

void BaseProjectile::ApplySpriteLook(bool charging) {
    const ProjectileData& data = *projectileData_;
    if (Engine::SpriteRenderer* sprite = mainSprite.get()) {
        sprite->SetSprite(data.projectileSprite);
        sprite->SetColor(charging ? data.projectileChargeColor : Engine::Color::White());
    }
    if (Engine::SpriteRenderer* core = coreSprite.get()) {
        // Set both ways, because the object may last have served a kind with a core.
        core->SetEnabled(data.hasCore);
        if (data.hasCore) core->SetSprite(data.projectileCoreSprite);
        core->object().SetLocalPosition(data.projectileCorePosition);
        core->object().SetLocalScale(data.projectileCoreSize);
    }
}

// Leaves at most one of the two colliders on, and neither for a custom one. Each branch also
// switches the other shape off, since a reused object may have been launched with it.
void BaseProjectile::SetCollider() {
    const ProjectileData& data = *projectileData_;
    Engine::BoxCollider* box = boxCollider.get();
    Engine::CapsuleCollider* capsule = capsuleCollider.get();
    if (data.customCollider) {
        if (box) box->SetEnabled(false);
        if (capsule) capsule->SetEnabled(false);
        return;
    }
    if (data.isBoxCollider) {
        if (capsule) capsule->SetEnabled(false);
        if (box) {
            box->SetEnabled(true);
            box->SetSize(data.projectileColliderSize);
            box->SetOffset(data.projectileColliderOffset);
        }
    } else {
        if (box) box->SetEnabled(false);
        if (capsule) {
            capsule->SetEnabled(true);
            capsule->SetSize(data.projectileColliderSize);
            capsule->SetOffset(data.projectileColliderOffset);
        }
    }
}

void BaseProjectile::SetDamageSource(const Combat::DamageParameters& parameters, Engine::Object* owner,
                                     const std::shared_ptr<const Combat::ConditionParameters>& conditions,
                                     Player::SkillAction action, Player::PassiveCategory category,
                                     const Combat::Element* element) {
    // Works on a clone, so bonuses added for this shot do not build up in the kind's data: a kind
    // bonus of 10 with a SKILL_DAMAGE of 5 gives 15 here and stays 10 there.
    damageParameters_ = parameters.Clone();
    Combat::EntityStats* dealer = owner ? owner->GetComponent<Combat::EntityStats>() : nullptr;
    // The skill slots' upgrades reach their projectiles; the dodge's slot (D) has none here.
    const bool upgradableSlot = action == Player::SkillAction::A || action == Player::SkillAction::B ||
                                action == Player::SkillAction::C;
    const Combat::PlayerEntity* character = owner ? owner->GetComponent<Combat::PlayerEntity>() : nullptr;
    // An upgrade needs a player owner, one of the three slots and a current run; if one is
    // missing, the plain parameters stand.
    const Foundation::RunController* run = character && upgradableSlot ? Foundation::RunController::Current() : nullptr;
    if (const Combat::DamageParameters* upgrade = run ? run->SkillDamageUpgrade(action) : nullptr) {
        Combat::DamageParameters upgradeClone = upgrade->Clone();
        // From here the player's own stats are the dealer. If they are null the stat bonus is left
        // out, but the upgrade is still injected.
        dealer = character->entityStats.get();
        if (dealer) damageParameters_.instanceDamageBonus += dealer->StatValue(Combat::Stats::SKILL_DAMAGE);
        damageParameters_.Inject(upgradeClone);
    }
    Combat::DamageSource* source = damageSource.get();
    if (!source) return;
    // A reused projectile must not keep the conditions of its last flight.
    source->ResetDamageEffects();
    source->SetDamageData(dealer, damageParameters_, projectileData_->isAoe);
    source->SetElement(element);
    source->SetConditionParameters(conditions);
    source->SetSkillAction(action);
    source->SetPassiveCategory(category);
}

void BaseProjectile::Tick() {
    if (!projectileData_) return;
    const float dt = Engine::Time::deltaTime();
    // The step that uses up the charge also returns, and its spare time is not carried over: with
    // a charge of 0.1 and steps of 0.06, the shot first moves on the third step.
    if (projectileChargeTime_ > 0.f) {
        projectileChargeTime_ -= dt;
        const ProjectileData& data = *projectileData_;
        if (data.modifyScaleOnCharge) {
            chargeElapsed_ += dt;
            // Measured from the kind's full charge time, as projectileChargeTime_ is counting
            // down. A charge of 2 with a factor of 0.5 reaches full size after 1 and holds it for
            // the rest; a factor of 0 gives full size on the first step.
            const float growth = data.projectileChargeTime * data.timerToProjectileSize;
            const float t = growth > 0.f ? std::min(chargeElapsed_ / growth, 1.f) : 1.f;
            object().SetLocalScale(Lerp(data.projectileChargeStartScale, data.GetProjectileSize(), t));
        }
        return;
    }
    if (!isProjectileMaterialSet_) {
        ApplySpriteLook(false);
        isProjectileMaterialSet_ = true;
    }
    MoveProjectile(dt);
}

void BaseProjectile::MoveProjectile(float dt) {
    const Engine::Vec3 step = movingDirection_ * (speed_ * dt);
    object().SetPosition(object().position() + step);
    // Spends the distance really covered, whatever the length of movingDirection. The last step is
    // not shortened: a range of 1 with steps of 0.4 ends after three steps, at 1.2.
    range_ -= step.Magnitude();
    if (range_ <= 0.f) {
        PlayImpactEffect(object().position());
        DisableProjectile();
    }
    // Applied after the move, so it counts from the next step. Zero or negative acceleration
    // leaves the speed unchanged.
    if (acceleration_ > 0.f) speed_ += acceleration_ * dt;
}

void BaseProjectile::PlayImpactEffect(Engine::Vec3 position) {
    if (!projectileData_) return;
    const ImpactEffectSO* impact = projectileData_->GetImpactEffect();
    if (impact && impact->hasImpactVfx) impact->PlayImpactVfx(position);
}

void BaseProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (!projectileData_ || other.CompareTag(kGroundHitboxTag) || ShotPassesOver(other)) return;
    // Only enemies and bosses set off the explosion; an explosive shot that meets a wall shows the
    // plain impact.
    if (projectileData_->HasExplosionOnImpact() && skillData_ &&
        (other.CompareTag(Foundation::Settings::enemyTag) || other.CompareTag(Foundation::Settings::bossTag))) {
        ExplosionOnImpact(*skillData_, object().position());
    } else {
        PlayImpactEffect(object().position());
    }
    if (projectileData_ && projectileData_->DestroyOnImpact()) DisableProjectile();
}

void BaseProjectile::ExplosionOnImpact(DamageSkillData& data, Engine::Vec3 position) {
    Engine::Object* owner = owner_.get();
    Combat::EntityStats* stats = owner ? owner->GetComponent<Combat::EntityStats>() : nullptr;
    // Explode needs the owner's stats, so without them there is no blast. The shot is not ended
    // here, and the DestroyOnImpact test in OnTriggerEnter still decides.
    if (!stats) {
        Engine::Log::Error("Owner ({}) does not have EntityStats component", owner ? owner->name() : std::string("none"));
        return;
    }
    // Has to precede Explode, which receives this data, so that the blast carries the shot's
    // element.
    data.AddElement(projectileElement_);
    if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance())
        if (auto* explosion = pools->GetFromPool<ImpactExplosion>(data.damageSkillKey, position)) explosion->Explode(stats, data);
    // Ends the shot even if no explosion could be taken from the pool, and also for kinds that
    // otherwise survive contact.
    DisableProjectile();
}

void BaseProjectile::DisableProjectile() {
    // A shot that was never given data counts as pooled and is only switched off.
    if (projectileData_ && !projectileData_->isPooled) {
        object().world().Destroy(object());
        return;
    }
    object().SetActive(false);
}

}  // namespace Duskreach::Abilities::Projectiles

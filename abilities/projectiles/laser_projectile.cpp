/*
 * Drives a beam that grows, holds, shrinks and then switches itself off. InitialiseProjectile sets
 * damage, direction, look and collider from the data and starts the Beam routine, which awaits the
 * line or the sprite version of growth and shrink. The growth routines and ResizeCollider keep the
 * hit box in step with what is drawn. A sweep tween may turn the beam meanwhile, and OnDisable
 * stops whatever still runs.
 */
#include "abilities/projectiles/laser_projectile.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Abilities::Projectiles {

namespace {
// Below this width (or height) the beam is gone.
constexpr float kVanishedWidth = 0.01f;

float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

// The share of a phase that has passed; a phase of no time is over at once.
float Progress(float elapsed, float duration) { return duration > 0.f ? elapsed / duration : 1.f; }
}  // namespace

// Wired parts take precedence over those found here. startVfx is not searched for; without it the
// beam simply has no start effect.
void LaserProjectile::OnCreate() {
    if (!lineRenderer) lineRenderer = object().GetComponent<Engine::LineRenderer>();
    if (!mainSprite) mainSprite = object().GetComponent<Engine::SpriteRenderer>();
    if (!boxCollider) boxCollider = object().GetComponent<Engine::BoxCollider>();
    if (!contactDamageDealer) contactDamageDealer = object().GetComponent<Combat::ContactDamageDealer>();
    if (!damageSource) damageSource = object().GetComponent<Combat::DamageSource>();
}

// The nominal length of the three phases: 0.3 growth, 1 hold and 0.2 shrink give 1.5 seconds. It
// is zero before the first launch.
float LaserProjectile::GetLaserProjectileLifeTime() const {
    if (!projectileData_) return 0.f;
    return projectileData_->laserLifeTime + projectileData_->laserShrinkTime + projectileData_->laserGrowthTime;
}

// The data is stored before the helpers run, because they read it through projectileData_. An
// owner without a stat sheet ends the launch before anything is changed or switched on.
void LaserProjectile::InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* /*target*/,
                                           Engine::Vec3 movingDirection,
                                           const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                           Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                           const Combat::Element* element) {
    DUSKREACH_ASSERT(projectileData, "a beam needs its data");
    if (!owner || !owner->GetComponent<Combat::EntityStats>()) {
        Engine::Log::Error("Owner does not have EntityStats component or owner is null");
        return;
    }
    projectileData_ = projectileData;
    // Shares ownership when the data is managed by a shared_ptr. Otherwise this stays empty and
    // the data must outlive the beam by other means.
    heldData_ = projectileData->weak_from_this().lock();
    lineRendererBased_ = projectileData->lineRendererBased;
    SetDamage(owner, conditionParameters, skillAction, passiveCategory, element);
    // An earlier beam's shrink may have left the collider off.
    if (Engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(true);
    // A radial kind keeps the rotation its object already has.
    if (!projectileData->radialDirection) SetDirection(movingDirection);
    SetLook();
    if (!projectileData->customCollider)
        if (Engine::BoxCollider* box = boxCollider.get()) {
            box->SetSize(projectileData->projectileColliderSize);
            box->SetOffset(projectileData->projectileColliderOffset);
            // Kept as the base that growth and shrink scale from, since the collider's own values
            // change every frame.
            colliderInitialSize_ = projectileData->projectileColliderSize;
            colliderInitialOffset_ = projectileData->projectileColliderOffset;
        }
    StartEffect();
    object().SetActive(true);
    // A relaunch while still active must not leave two routines resizing the same beam.
    beam_.Kill();
    beam_ = Engine::Routines::Start(*this, Beam(this), {.killOnDisable = true});
}

// Arms either the contact dealer or the DamageSource and disables the other, so a target is not
// hurt through both. A contact kind without a dealer still has its source disabled.
void LaserProjectile::SetDamage(Engine::Object* owner, const std::shared_ptr<const Combat::ConditionParameters>& conditions,
                                Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                const Combat::Element* element) {
    const ProjectileData& data = *projectileData_;
    Combat::EntityStats* stats = owner->GetComponent<Combat::EntityStats>();
    // The kind's record is shared by every shot of every owner: this shot resolves its own copy.
    damageParameters_ = data.GetDamageParameters().Clone();
    Combat::ContactDamageDealer* dealer = contactDamageDealer.get();
    Combat::DamageSource* source = damageSource.get();
    if (data.contactDamage) {
        if (source) source->SetEnabled(false);
        if (!dealer) return;
        dealer->SetEnabled(true);
        dealer->InitializeContactDamageDealer(stats, damageParameters_, skillAction, passiveCategory,
                                              Combat::ReactionType::None, 1.f);
        dealer->SetContactCooldown(data.contactCooldown);
        if (element) dealer->SetElement(element, 100.f, true);
        if (conditions) dealer->SetConditionOnContact(conditions.get(), true);
        return;
    }
    if (dealer) dealer->SetEnabled(false);
    if (!source) return;
    source->SetEnabled(true);
    // The reset precedes the setters, so that it cannot undo what this shot sets.
    source->ResetDamageEffects();
    source->SetDamageData(stats, damageParameters_, data.isAoe);
    source->SetElement(element);
    source->SetConditionParameters(conditions);
    source->SetSkillAction(skillAction);
    source->SetPassiveCategory(passiveCategory);
}

void LaserProjectile::SetDirection(Engine::Vec3 movingDirection) {
    const ProjectileData& data = *projectileData_;
    const float angle = Foundation::Utils::GetAngleFromVector(movingDirection);
    // A sweep left from an earlier launch would fight the new rotation.
    sweep_.Kill();
    if (!data.hasLaserRotation) {
        object().SetRotationZ(angle);
        return;
    }
    const Foundation::SpinSettings& spin = data.laserSpinSettings;
    // The arc is centred on the aim. Aimed at 30 degrees with a 90 degree arc, a clockwise sweep
    // runs from 75 to -15 and the other way from -15 to 75.
    const float half = spin.angle * (spin.clockwise ? 0.5f : -0.5f);
    Engine::ObjectHandle self(object());
    // Puts the beam at the start of its arc now, without waiting for the tween's first step.
    object().SetLocalRotationZ(angle + half);
    sweep_ = Engine::Tweens::FromTo<float>(
        angle + half, angle - half, spin.duration,
        [self](float z) {
            if (Engine::Object* o = self.get()) o->SetLocalRotationZ(z);
        },
        {.ease = spin.easeMode, .loops = spin.numberOfLoops, .loopType = Engine::LoopType::Restart, .owner = self});
}

// One of the two renderers is switched off, so a pooled beam does not show the look of another
// kind.
void LaserProjectile::SetLook() {
    const ProjectileData& data = *projectileData_;
    Engine::LineRenderer* line = lineRenderer.get();
    Engine::SpriteRenderer* sprite = mainSprite.get();
    if (lineRendererBased_) {
        if (sprite) sprite->SetEnabled(false);
        if (!line) return;
        line->SetEnabled(true);
        // With local points the line follows the object's rotation, and its length is simply the x
        // of the far point.
        line->SetUseWorldSpace(false);
        line->SetWidth(data.laserWidth);
        // The far point must start at zero: LineGrowth ends as soon as it reaches the range, so a
        // length left from an earlier beam would skip the growth.
        line->SetPositions({{0.f, 0.f}, {0.f, 0.f}});
        line->SetColorGradient(data.modifyLineRendererColor ? data.laserColorGradient
                                                            : Engine::Gradient::Constant(Engine::Color::White()));
        return;
    }
    if (line) line->SetEnabled(false);
    if (!sprite) return;
    sprite->SetEnabled(true);
    sprite->SetSprite(data.projectileSprite);
    // SpriteGrowth counts up from this length of 1, and an old full length would end it at once.
    sprite->SetSize({1.f, 1.f});
}

void LaserProjectile::StartEffect() {
    const ProjectileData& data = *projectileData_;
    Engine::Object* vfx = startVfx.get();
    startVfxTween_.Kill();
    if (!vfx) return;
    if (!data.hasLaserStartVfx) {
        vfx->SetActive(false);
        return;
    }
    // Scaled to nothing before it is shown, so it does not flash at its old size.
    vfx->SetLocalScale({0.f, 0.f, 0.f});
    vfx->SetActive(true);
    startVfxTween_ = Engine::Tweens::LocalScale(*vfx, data.laserVfxScale, data.laserGrowthTime);
}

// t is the unclamped share of the growth time; length and width are clamped separately. With start
// length 0, range 10, width 1, growth 2 and t 0.25, the box is 2.5 by 0.5: a growth of 2 fills the
// width in half the time.
void LaserProjectile::ResizeCollider(float startLength, float endWidth, float length, float growth, float t) {
    Engine::BoxCollider* box = boxCollider.get();
    if (!box) return;
    const float along = Clamp01(t);
    box->SetSize({startLength + (length - startLength) * along, Clamp01(growth * t) * endWidth});
    const float o = colliderInitialOffset_.x;
    // A box is centred on its offset, so half the length keeps its near end at the origin: a
    // length of 2.5 with no initial offset gives 1.25.
    box->SetOffset({(o + (length - o) * along) * 0.5f, colliderInitialOffset_.y});
}

// The beam may be destroyed during any wait, so self is checked after each one, before its fields
// or the data are read again.
Engine::Routine LaserProjectile::Beam(Engine::Handle<LaserProjectile> self) {
    const ProjectileData* data = self->projectileData_;
    const bool line = self->lineRendererBased_;
    self->growing_ = true;
    // Separate awaits: a temporary routine inside a conditional is not safe to await here.
    if (line)
        co_await LineGrowth(self);
    else
        co_await SpriteGrowth(self);
    if (!self) co_return;
    self->growing_ = false;
    co_await Engine::WaitSeconds(data->laserLifeTime);
    if (!self) co_return;
    // The start effect shrinks alongside the beam; the routine does not wait for it.
    if (data->hasLaserStartVfx)
        if (Engine::Object* vfx = self->startVfx.get()) {
            self->startVfxTween_.Kill();
            self->startVfxTween_ = Engine::Tweens::LocalScale(*vfx, Engine::Vec3{0.f, 0.f, 0.f}, data->laserShrinkTime);
        }
    // Without a shrink time the beam goes straight to being switched off.
    if (data->laserShrinkTime > 0.f) {
        if (data->disableColliderBeforeShrink)
            if (Engine::BoxCollider* box = self->boxCollider.get()) box->SetEnabled(false);
        if (line)
            co_await LineShrink(self);
        else
            co_await SpriteShrink(self);
        if (!self) co_return;
    }
    self->object().SetActive(false);
}

// Ends one frame after the far point reaches the range, or at once when the range is zero or the
// line is missing. Collider and line get the same t, so the hit area matches the drawn length.
Engine::Routine LaserProjectile::LineGrowth(Engine::Handle<LaserProjectile> self) {
    const ProjectileData& data = *self->projectileData_;
    const float length = data.GetRange();
    const float width = data.laserWidth;
    const float growth = data.laserWidthGrowthTimeMultiplier;
    float elapsed = 0.f;
    while (self) {
        Engine::LineRenderer* line = self->lineRenderer.get();
        if (!line || line->GetPosition(1).x >= length) co_return;
        elapsed += Engine::Routines::DeltaTime();
        const float t = Progress(elapsed, data.laserGrowthTime);
        line->SetPosition(1, {Clamp01(t) * length, 0.f});
        line->SetWidth(Clamp01(t * growth) * width);
        self->ResizeCollider(0.f, width, length, growth, t);
        co_await Engine::NextFrame();
    }
}

// Narrows the line from the width and points captured at the start; scaling the current width
// instead would compound from frame to frame. A width of 0.4 is 0.2 at half time. The collider is
// not resized here, just switched off at the end.
Engine::Routine LaserProjectile::LineShrink(Engine::Handle<LaserProjectile> self) {
    const ProjectileData& data = *self->projectileData_;
    Engine::LineRenderer* line = self->lineRenderer.get();
    if (!line) co_return;
    const Engine::Vec2 start = line->GetPosition(0);
    const Engine::Vec2 end = line->GetPosition(1);
    const float startWidth = line->startWidth();
    float elapsed = 0.f;
    while (self && (line = self->lineRenderer.get()) && line->startWidth() >= kVanishedWidth) {
        elapsed += Engine::Routines::DeltaTime();
        const float t = Clamp01(Progress(elapsed, data.laserShrinkTime));
        // Optionally the near end also travels to the far end, so the beam shortens away from its
        // origin.
        if (data.shrinkOnLaserLenght) line->SetPosition(0, start + (end - start) * t);
        line->SetWidth(startWidth * (1.f - t));
        co_await Engine::NextFrame();
    }
    if (self)
        if (Engine::BoxCollider* box = self->boxCollider.get()) box->SetEnabled(false);
}

// Length runs from 1 to the range: with a range of 9 it is 5 at half time, and a range of 1 or
// less ends the growth at once. The collider grows to its own configured height, which may differ
// from the sprite's.
Engine::Routine LaserProjectile::SpriteGrowth(Engine::Handle<LaserProjectile> self) {
    const ProjectileData& data = *self->projectileData_;
    const float length = data.GetRange();
    const float height = data.laserWidth;
    const float growth = data.laserWidthGrowthTimeMultiplier;
    float elapsed = 0.f;
    while (self) {
        Engine::SpriteRenderer* sprite = self->mainSprite.get();
        if (!sprite || sprite->size().x >= length) co_return;
        elapsed += Engine::Routines::DeltaTime();
        const float t = Progress(elapsed, data.laserGrowthTime);
        sprite->SetSize({1.f + (length - 1.f) * Clamp01(t), Clamp01(t * growth) * height});
        self->ResizeCollider(self->colliderInitialSize_.x, self->colliderInitialSize_.y, length, growth, t);
        co_await Engine::NextFrame();
    }
}

// Thins the sprite and its collider together while their length stays. A height of 2 is 1.5 after
// a quarter of the time.
Engine::Routine LaserProjectile::SpriteShrink(Engine::Handle<LaserProjectile> self) {
    const ProjectileData& data = *self->projectileData_;
    Engine::SpriteRenderer* sprite = self->mainSprite.get();
    if (!sprite) co_return;
    const Engine::Vec2 initial = sprite->size();
    float elapsed = 0.f;
    // The renderer is fetched again each frame because it can vanish between frames.
    while (self && (sprite = self->mainSprite.get()) && sprite->size().y >= kVanishedWidth) {
        elapsed += Engine::Routines::DeltaTime();
        const float t = Clamp01(Progress(elapsed, data.laserShrinkTime));
        sprite->SetSize({initial.x, initial.y * (1.f - t)});
        if (Engine::BoxCollider* box = self->boxCollider.get())
            box->SetSize({box->size().x, self->colliderInitialSize_.y * (1.f - t)});
        co_await Engine::NextFrame();
    }
    if (self)
        if (Engine::BoxCollider* box = self->boxCollider.get()) box->SetEnabled(false);
}

// Shows impacts only; damage is left to the armed component. Each touched object has its own last
// time, so several targets in the beam do not hold back each other's visuals.
void LaserProjectile::OnTriggerStay(Engine::Collider& other) {
    if (!projectileData_) return;
    const ImpactEffectSO* impact = projectileData_->GetImpactEffect();
    if (!impact) return;
    const float now = Engine::Time::time();
    // The floor keeps a zero cooldown from playing a visual every frame: at most 20 per second for
    // one target.
    const float every = std::max(projectileData_->contactCooldown, 0.05f);
    auto last = std::find_if(lastImpacts_.begin(), lastImpacts_.end(), [&](const auto& e) { return e.first.get() == &other.object(); });
    if (last != lastImpacts_.end() && now - last->second < every) return;
    for (const auto& component : other.object().components())
        if (auto* ranged = dynamic_cast<const Combat::IRangedEntity*>(component.get())) {
            // The time is recorded only when a visual plays, so an object without an aim facet
            // leaves no entry.
            impact->PlayImpactVfx(ranged->GetRangedTarget());
            if (last != lastImpacts_.end())
                last->second = now;
            else
                lastImpacts_.emplace_back(Engine::ObjectHandle(other.object()), now);
            return;
        }
}

// Clears what belongs to one beam, so a pooled object starts anew and no tween goes on turning or
// scaling it while it is off.
void LaserProjectile::OnDisable() {
    lastImpacts_.clear();
    growing_ = false;
    sweep_.Kill();
    startVfxTween_.Kill();
    beam_.Kill();
}

}  // namespace Duskreach::Abilities::Projectiles

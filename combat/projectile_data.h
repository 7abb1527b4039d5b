#pragma once
// Designer data of a projectile kind: its look, collider, pool keys, motion, damage and impact,
// plus the run-time state of the next shots (range, damage, size, piercing, explosion, impact).
// The asset is shared by every launcher that names it, so an upgrade written into the run-time
// state reaches every later shot of every launcher until the next scene load, which starts it
// over from the designer values. A launcher that wants its own state (the basic attack) copies
// the data and hands out its copy.
#include "combat/animation_curve.h"
#include "combat/damage_parameters.h"
#include "combat/damage_skill_data.h"
#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "foundation/shared/spin_settings.h"
#include "engine/render/sprite.h"
#include "engine/save/json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Abilities::AbilityEffects {
class AbilityEffect;
}

namespace Duskreach::Abilities {

class ImpactEffectSO;

// Shared, so that a shot in flight can keep its kind alive after the launcher that fired it
// (an enemy's ability, say) is gone.
class ProjectileData : public std::enable_shared_from_this<ProjectileData> {
public:
    // Kind.
    bool destroyOnImpact = true;
    bool isPooled = true;
    Engine::Vec3 projectileScale{1.f, 1.f, 1.f};
    // Look: the main sprite, and an optional core drawn over it.
    Engine::Sprite projectileSprite;
    Engine::Color projectileChargeColor = Engine::Color::White();
    bool hasCore = false;
    Engine::Sprite projectileCoreSprite;
    Engine::Vec3 projectileCorePosition{};
    Engine::Vec3 projectileCoreSize{1.f, 1.f, 1.f};
    // Collider.
    bool customCollider = false;
    bool isBoxCollider = false;
    Engine::Vec2 projectileColliderOffset{};
    Engine::Vec2 projectileColliderSize{1.f, 1.f};
    // Designer impact effect.
    std::shared_ptr<const ImpactEffectSO> impactEffect;
    // Pool keys of the object templates of this kind.
    std::vector<std::string> projectileKeys;
    // Motion.
    float speed = 0.f;
    float acceleration = 0.f;
    float range = 0.f;
    // Damage.
    bool isAoe = false;
    Combat::DamageParameters damageParameters;
    // Charge before the flight.
    float projectileChargeTime = 0.f;
    bool modifyScaleOnCharge = false;
    Engine::Vec3 projectileChargeStartScale{};
    float timerToProjectileSize = 0.f;
    // Direction: keep the object's rotation instead of turning it along its flight.
    bool radialDirection = false;
    // Mirrors !DestroyOnImpact() for the basic attack's texts.
    bool piercing = false;
    // Lobbed kinds: the throw's shortest length, its flight time, its height profile over the
    // flight and the height at profile 1, hits on the way, the ground shadow (pool key of its
    // template), and the effect started where it lands.
    float minBallisticTravelDistance = 0.f;
    float ballisticDuration = 1.f;
    Combat::AnimationCurve ballisticAnimCurve;
    float ballisticPeakHeightY = 3.f;
    bool canDamageOnTrajectory = false;
    std::string projectileShadow;
    float shadowOffset = 0.3f;
    Engine::Vec3 shadowScale{1.f, 1.f, 1.f};
    bool damageZoneOnImpact = false;
    // The address of the zone's "AbilityEffect" asset; the effect itself is read by the
    // abilities on first use (this folder cannot read effects) or set directly.
    std::string damageZoneEffectAddress;
    mutable std::shared_ptr<AbilityEffects::AbilityEffect> damageZoneEffect;
    // Beams: drawn as a two-point line (else a stretched sprite), tinted by the gradient when
    // asked; an optional start visual scaled up over the growth; grown over laserGrowthTime
    // (full width at 1 / laserWidthGrowthTimeMultiplier of it), held laserLifeTime, shrunk over
    // laserShrinkTime; damage every contactCooldown while touched (contactDamage) or once per
    // entry; an optional sweep through laserSpinSettings.angle.
    bool lineRendererBased = true;
    bool modifyLineRendererColor = false;
    Engine::Gradient laserColorGradient = Engine::Gradient::Constant(Engine::Color::White());
    bool hasLaserStartVfx = false;
    Engine::Vec3 laserVfxScale{1.f, 1.f, 1.f};
    float laserGrowthTime = 0.f;
    float laserWidthGrowthTimeMultiplier = 4.f;
    float laserLifeTime = 0.f;
    float laserShrinkTime = 0.f;
    bool disableColliderBeforeShrink = true;
    bool shrinkOnLaserLenght = true;
    float laserWidth = 1.f;
    bool contactDamage = true;
    float contactCooldown = 1.f;
    bool hasLaserRotation = false;
    Foundation::SpinSettings laserSpinSettings;
    // Formations: the spin of the whole pattern while it flies.
    bool doSpinProjectile = false;
    Foundation::SpinSettings projectileSpinSettings;

    ProjectileData();

    // One of the pool keys, picked uniformly; empty without keys. A reference, so that a shot
    // copies no text.
    const std::string& GetKey() const;
    // Starts loading a template of the kind, its impact visual and its explosion; a warning
    // without keys.
    void PreloadPoolableObject() const;

    // Run-time state from the designer values; also done on the first use after a scene load.
    void Initialize();
    // Starts over when a scene was loaded since the last look.
    void RefreshForScene();

    const Combat::DamageParameters& GetDamageParameters() const { return _clonedParameters; }
    void SetDamageParameters(const Combat::DamageParameters& parameters) { _clonedParameters = parameters; }
    void InjectDamageParameters(const Combat::DamageParameters& parameters) { _clonedParameters.Inject(parameters); }
    float GetRange() const { return _range; }
    void SetRange(float r) { _range = r; }
    Engine::Vec3 GetProjectileSize() const { return _projectileSize; }
    void IncreaseProjectileSize(Engine::Vec3 v) { _projectileSize += v; }
    bool HasExplosionOnImpact() const { return explosionOnImpact; }
    void SetExplosionOnImpact(bool on) { explosionOnImpact = on; }
    const std::optional<DamageSkillData>& GetExplosionData() const { return explosionSkillData; }
    void SetExplosionSkillData(const DamageSkillData& data) { explosionSkillData = data; }
    const ImpactEffectSO* GetImpactEffect() const { return _impactEffect; }
    void SetImpactEffect(const ImpactEffectSO* effect) { _impactEffect = effect; }
    // Also keeps the effect alive (the basic attack hands its combo step's impact).
    void SetImpactEffect(std::shared_ptr<const ImpactEffectSO> effect);
    bool DestroyOnImpact() const { return _destroyOnImpact; }
    void SetPiercing(bool pierce) {
        _destroyOnImpact = !pierce;
        piercing = pierce;
    }

private:
    Combat::DamageParameters _clonedParameters;
    float _range = 0.f;
    bool _destroyOnImpact = true;
    Engine::Vec3 _projectileSize{1.f, 1.f, 1.f};
    bool explosionOnImpact = false;
    std::optional<DamageSkillData> explosionSkillData;
    const ImpactEffectSO* _impactEffect = nullptr;
    std::shared_ptr<const ImpactEffectSO> _impactHold;
    unsigned long sceneGeneration_ = 0;
};

void from_json(const Engine::Json& json, ProjectileData& data);

// A "ProjectileData" asset: one kind shared, with its run-time state, by every launcher that
// names its address.
struct ProjectileDataAsset {
    std::shared_ptr<ProjectileData> data;
};
void from_json(const Engine::Json& json, ProjectileDataAsset& asset);

// The shared projectile kind at an address; none, logged, when missing or broken.
std::shared_ptr<ProjectileData> LoadProjectileData(std::string_view address);

}  // namespace Duskreach::Abilities

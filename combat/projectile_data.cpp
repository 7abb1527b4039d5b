/*
 * Reads a projectile kind from designer JSON and keeps run-time copies of the values that upgrades
 * may change. Loading an address hands out the kind held by its asset; reading the JSON fills the
 * designer fields and ends in Initialize, which derives the run-time state from them. After a
 * scene load, RefreshForScene runs Initialize again and so discards the upgrades. Preloading looks
 * at the run-time impact and explosion, so its result depends on what has been set by then.
 */
#include "combat/projectile_data.h"

#include "combat/impact_effect_so.h"
#include "combat/reaction_effect_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities {

// Gives a kind built in code a usable run-time state from the defaults; a caller that then changes
// designer fields has to run Initialize again for the copies to follow.
ProjectileData::ProjectileData() { Initialize(); }

const std::string& ProjectileData::GetKey() const {
    // Static because the result is a reference, which must outlive the call.
    static const std::string kNoKey;
    if (projectileKeys.empty()) return kNoKey;
    // A single key needs no random draw.
    if (projectileKeys.size() == 1) return projectileKeys.front();
    return projectileKeys[static_cast<std::size_t>(Engine::SharedRandom::Next(0, static_cast<int>(projectileKeys.size())))];
}

// GetKey draws anew on each call, so for a kind with several keys one call preloads just one of
// them, and a later shot may pick another.
void ProjectileData::PreloadPoolableObject() const {
    const std::string& key = GetKey();
    if (key.empty()) {
        Engine::Log::Warning("The projectile kind ({}) has no pool keys and cannot be preloaded.",
                             projectileSprite.name);
    } else {
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(key);
    }
    // The run-time effect is used rather than the designer one, so a replacement set earlier is
    // what gets loaded.
    if (_impactEffect && !_impactEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(_impactEffect->impactVfxPoolKey);
    // Initialize clears the explosion, so it is preloaded only if both the switch and its data
    // were set since.
    if (explosionOnImpact && explosionSkillData && !explosionSkillData->damageSkillKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(explosionSkillData->damageSkillKey);
    if (!projectileShadow.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(projectileShadow);
}

void ProjectileData::Initialize() {
    _projectileSize = projectileScale;
    _range = range;
    _destroyOnImpact = destroyOnImpact;
    piercing = !destroyOnImpact;
    // Has to precede the clone, or the run-time parameters would miss the flag.
    damageParameters.ranged = true;
    _clonedParameters = damageParameters.Clone();
    // A plain pointer suffices, since impactEffect owns the object. It is redirected before the
    // hold is released, so it does not point at an effect that the release may destroy.
    _impactEffect = impactEffect.get();
    _impactHold.reset();
    // Explosions have no designer field here; they start off until a setter turns them on.
    explosionOnImpact = false;
    explosionSkillData.reset();
    // Stamping the load generation makes RefreshForScene start over once per scene load, not on
    // every call.
    sceneGeneration_ = Engine::Scenes::loadGeneration();
}

// Call this before writing upgrades in a new scene. With a stamp of 3 and a generation of 4, the
// first call resets everything written so far and stamps 4; further calls change nothing until the
// next load.
void ProjectileData::RefreshForScene() {
    if (sceneGeneration_ != Engine::Scenes::loadGeneration()) Initialize();
}

void ProjectileData::SetImpactEffect(std::shared_ptr<const ImpactEffectSO> effect) {
    // The pointer is taken first because the move below empties effect.
    _impactEffect = effect.get();
    _impactHold = std::move(effect);
}

namespace {

// A missing member, a non-array or fewer than two entries leaves out at its current value; entries
// past the second are ignored.
void ReadVec2(const Engine::Json& json, const char* name, Engine::Vec2& out) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_array() || it->size() < 2) return;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Without an object under name, spin keeps the values it had.
void ReadSpin(const Engine::Json& json, const char* name, Foundation::SpinSettings& spin) {
    using Engine::JsonDetail::ReadMember;
    auto it = json.find(name);
    if (it == json.end() || !it->is_object()) return;
    ReadMember(*it, "duration", spin.duration);
    ReadMember(*it, "angle", spin.angle);
    ReadMember(*it, "rotateAlongX", spin.rotateAlongX);
    ReadMember(*it, "rotateAlongY", spin.rotateAlongY);
    ReadMember(*it, "rotateAlongZ", spin.rotateAlongZ);
    ReadMember(*it, "clockwise", spin.clockwise);
    ReadMember(*it, "numberOfLoops", spin.numberOfLoops);
    ReadMember(*it, "easeMode", spin.easeMode);
    ReadMember(*it, "startRotation", spin.startRotation);
}

}  // namespace

void from_json(const Engine::Json& json, ProjectileData& data) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    // Read before piercing, so that a true piercing wins: with both set to true the shot pierces.
    // A false piercing changes nothing.
    ReadMember(json, "destroyOnImpact", data.destroyOnImpact);
    // Older data names piercing instead.
    if (auto it = json.find("piercing"); it != json.end() && it->is_boolean() && it->get<bool>()) data.destroyOnImpact = false;
    ReadMember(json, "isPooled", data.isPooled);
    ReadMember(json, "projectileScale", data.projectileScale);
    if (auto it = json.find("projectileSprite"); it != json.end() && it->is_object())
        data.projectileSprite = Engine::SpriteFromJson(*it);
    if (auto it = json.find("projectileChargeColor"); it != json.end()) Engine::ColorFromJson(*it, data.projectileChargeColor);
    ReadMember(json, "hasCore", data.hasCore);
    if (auto it = json.find("projectileCoreSprite"); it != json.end() && it->is_object())
        data.projectileCoreSprite = Engine::SpriteFromJson(*it);
    ReadMember(json, "projectileCorePosition", data.projectileCorePosition);
    ReadMember(json, "projectileCoreSize", data.projectileCoreSize);
    ReadMember(json, "customCollider", data.customCollider);
    ReadMember(json, "isBoxCollider", data.isBoxCollider);
    ReadVec2(json, "projectileColliderOffset", data.projectileColliderOffset);
    ReadVec2(json, "projectileColliderSize", data.projectileColliderSize);
    // The impact: inline, or the address of an "ImpactEffectSO" asset.
    for (const char* name : {"projectileImpactEffect", "impactEffect"}) {
        // Both names fill the same field in this order, so when both hold an inline object,
        // impactEffect replaces projectileImpactEffect. Values that are neither text nor object
        // are skipped.
        auto it = json.find(name);
        if (it == json.end()) continue;
        if (it->is_string()) {
            data.impactEffect = LoadImpactEffect(it->get<std::string>());
        } else if (it->is_object()) {
            auto effect = std::make_shared<ImpactEffectSO>();
            from_json(*it, *effect);
            data.impactEffect = std::move(effect);
        }
    }
    ReadMember(json, "projectileKeys", data.projectileKeys);
    // A second name for the same key list, read after projectileKeys.
    ReadMember(json, "prefabKeys", data.projectileKeys);
    ReadMember(json, "speed", data.speed);
    ReadMember(json, "acceleration", data.acceleration);
    ReadMember(json, "range", data.range);
    ReadMember(json, "isAoe", data.isAoe);
    ReadMember(json, "damageParameters", data.damageParameters);
    ReadMember(json, "projectileChargeTime", data.projectileChargeTime);
    ReadMember(json, "modifyScaleOnCharge", data.modifyScaleOnCharge);
    ReadMember(json, "projectileChargeStartScale", data.projectileChargeStartScale);
    ReadMember(json, "timerToProjectileSize", data.timerToProjectileSize);
    ReadMember(json, "radialDirection", data.radialDirection);
    ReadMember(json, "minBallisticTravelDistance", data.minBallisticTravelDistance);
    ReadMember(json, "ballisticDuration", data.ballisticDuration);
    if (auto it = json.find("ballisticAnimCurve"); it != json.end()) from_json(*it, data.ballisticAnimCurve);
    ReadMember(json, "ballisticPeakHeightY", data.ballisticPeakHeightY);
    ReadMember(json, "canDamageOnTrajectory", data.canDamageOnTrajectory);
    ReadMember(json, "projectileShadow", data.projectileShadow);
    ReadMember(json, "shadowOffset", data.shadowOffset);
    ReadMember(json, "shadowScale", data.shadowScale);
    ReadMember(json, "damageZoneOnImpact", data.damageZoneOnImpact);
    ReadMember(json, "damageZoneEffect", data.damageZoneEffectAddress);
    ReadMember(json, "lineRendererBased", data.lineRendererBased);
    ReadMember(json, "modifyLineRendererColor", data.modifyLineRendererColor);
    // The first two entries become the ends of the gradient. A shorter array keeps the gradient
    // already set, which is constant white by default.
    if (auto it = json.find("laserColorGradient"); it != json.end() && it->is_array() && it->size() >= 2) {
        Engine::Color from = Engine::Color::White();
        Engine::Color to = Engine::Color::White();
        Engine::ColorFromJson((*it)[0], from);
        Engine::ColorFromJson((*it)[1], to);
        data.laserColorGradient = Engine::Gradient::Between(from, to);
    }
    ReadMember(json, "hasLaserStartVfx", data.hasLaserStartVfx);
    ReadMember(json, "laserVfxScale", data.laserVfxScale);
    ReadMember(json, "laserGrowthTime", data.laserGrowthTime);
    ReadMember(json, "laserWidthGrowthTimeMultiplier", data.laserWidthGrowthTimeMultiplier);
    ReadMember(json, "laserLifeTime", data.laserLifeTime);
    ReadMember(json, "laserShrinkTime", data.laserShrinkTime);
    ReadMember(json, "disableColliderBeforeShrink", data.disableColliderBeforeShrink);
    ReadMember(json, "shrinkOnLaserLenght", data.shrinkOnLaserLenght);
    ReadMember(json, "laserWidth", data.laserWidth);
    ReadMember(json, "contactDamage", data.contactDamage);
    ReadMember(json, "contactCooldown", data.contactCooldown);
    ReadMember(json, "hasLaserRotation", data.hasLaserRotation);
    ReadSpin(json, "laserSpinSettings", data.laserSpinSettings);
    ReadMember(json, "doSpinProjectile", data.doSpinProjectile);
    ReadSpin(json, "projectileSpinSettings", data.projectileSpinSettings);
    // Must stay last: the constructor already copied the defaults, so without this a range of 12
    // in the JSON would still leave GetRange at 0.
    data.Initialize();
}

void from_json(const Engine::Json& json, ProjectileDataAsset& asset) {
    // A fresh object for each read, so shots still holding an earlier kind are not altered under
    // way. It must be owned by a shared_ptr for shared_from_this to work on it.
    asset.data = std::make_shared<ProjectileData>();
    from_json(json, *asset.data);
}

std::shared_ptr<ProjectileData> LoadProjectileData(std::string_view address) {
    // Checked first so that a missing address is logged as a missing projectile kind.
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No projectile kind at {}", address);
        return nullptr;
    }
    auto asset = Engine::Assets::Load(address).As<ProjectileDataAsset>();
    // Copies the pointer, not the data: callers share one run-time state, and the kind stays alive
    // as long as one of them holds it.
    return asset ? asset->data : nullptr;
}

}  // namespace Duskreach::Abilities

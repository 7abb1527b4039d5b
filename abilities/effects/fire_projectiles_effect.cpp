/*
 * Launches projectiles from routines that run on the user, so that delays can fall before and
 * between the shots. StartEffect checks the user and the projectile kind, refreshes the kind for
 * the scene, starts either FireFan or FireAtTargets and reports completion. Both routines take
 * each shot from the pool through TakeShot and look the user up again after a wait. Upgrades,
 * descriptions and shots all work on the same shared projectile kind.
 */
#include "abilities/effects/fire_projectiles_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "abilities/utils.h"
#include "combat/enemy_entity.h"
#include "combat/fireable.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
#include "combat/reaction_effect_data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Duskreach::Abilities::AbilityEffects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<FireProjectilesEffect>;

// Turns the vector in the x-y plane, counter-clockwise for positive degrees, and keeps z: (1, 0)
// turned by 90 becomes (0, 1).
Vec3 RotateAboutView(Vec3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The fire point counts only when the user has a ranged component; otherwise the shot leaves from
// the user's position.
Vec3 Origin(const Engine::Object& user, bool fromFirePoint) {
    if (fromFirePoint)
        if (const auto* ranged = user.GetComponent<Combat::IRangedEntity>()) return ranged->GetFirePoint();
    return user.position();
}

// A pooled projectile of the kind at the origin, or none (logged when the kind has no keys).
IFireable* TakeShot(ProjectileData& projectile, Vec3 origin) {
    // The result is also null when there is no pool manager, when the pool gives nothing or when
    // the pooled object is not fireable. Callers then skip that shot and go on with the next.
    const std::string& key = projectile.GetKey();
    if (key.empty()) {
        Engine::Log::Warning("A projectile kind without pool keys was fired; no shot leaves.");
        return nullptr;
    }
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    Engine::Component* pooled = pools ? pools->GetFromPool(key, origin) : nullptr;
    return pooled ? pooled->object().GetComponent<IFireable>() : nullptr;
}

// The parameters are shared pointers taken by value, so the effect and its activation stay alive
// while the routine waits.
Engine::Routine FireFan(Self self, std::shared_ptr<AbilityData> data) {
    if (self->initialDelay > 0.f) co_await Engine::WaitSeconds(self->initialDelay);
    Engine::Object* user = data->GetUser();
    if (!user) co_return;
    // The aim is fixed once, after the initial delay. Later shots leave from where the user then
    // stands but keep this direction.
    const Vec3 mainDirection = Targeting::NormalizedOrZero(data->targetPoint - Origin(*user, self->fromFirePoint));
    Engine::Object* target = data->GetTarget();
    const int n = data->numberOfInstances;
    const float step = data->stepAngleSpread;
    bool clockwise = false;
    if (self->randomizeDirection) clockwise = Engine::Random::Range(0, 2) == 0;
    // The fan is centred on the aim: 3 shots with a step of 10 start at -10 and go to 0 and 10. A
    // single shot gives half = 0 and flies straight.
    const float half = 0.5f * step * static_cast<float>(n - 1);
    // Clockwise only reverses the order, here 10, 0, -10. The set of angles is the same, so the
    // choice shows only when there is a delay between shots.
    const float start = clockwise ? half : -half;
    for (int i = 0; i < n; ++i) {
        user = data->GetUser();
        if (!user) co_return;
        const float angle = clockwise ? start - step * static_cast<float>(i) : start + step * static_cast<float>(i);
        ProjectileData& projectile = *self->projectile;
        if (IFireable* shot = TakeShot(projectile, Origin(*user, self->fromFirePoint))) {
            // Range and impact belong to the shared kind, not to the single shot. They are set
            // before each launch because another ability may have fired the same kind during a
            // delay.
            projectile.SetRange(data->abilityRange);
            projectile.SetImpactEffect(Utils::SelectImpactEffect(data->abilityElement, projectile.GetImpactEffect(),
                                                                 self->aquaImpactEffect.get(), self->ignisImpactEffect.get(),
                                                                 self->terraImpactEffect.get(), self->ventiImpactEffect.get()));
            shot->InitialiseProjectile(&projectile, user, target, RotateAboutView(mainDirection, angle), data->conditions,
                                       self->skillAction, self->passiveCategory, data->abilityElement);
        }
        if (self->delayBetweenShots > 0.f) co_await Engine::WaitSeconds(self->delayBetweenShots);
    }
}

// Enemies are kept apart from other living bodies so that they can be preferred. Handles are
// stored rather than pointers because a body may go while later shots are still waiting.
struct FoundTargets {
    std::vector<Engine::ObjectHandle> enemies;
    std::vector<Engine::ObjectHandle> others;
    bool empty() const { return enemies.empty() && others.empty(); }
};

// A body with several colliders turns up once for each of them. Listing it once keeps it from
// being picked more often at random.
void AddOnce(std::vector<Engine::ObjectHandle>& set, Engine::Object& object) {
    for (const auto& h : set)
        if (h.get() == &object) return;
    set.emplace_back(object);
}

FoundTargets FindTargets(const Engine::Object& user, float radius, Engine::LayerMask layers) {
    FoundTargets found;
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    for (Engine::Collider* collider : physics.OverlapCircleAll(user.position().xy(), radius, layers)) {
        Engine::Object& object = collider->object();
        const Combat::Health* health = object.GetComponent<Combat::Health>();
        // Bodies without health, such as scenery, and dead ones are no targets.
        if (!health || health->IsDead()) continue;
        AddOnce(object.GetComponent<Combat::EnemyEntity>() ? found.enemies : found.others, object);
    }
    return found;
}

// A zero direction comes back when the user has no player component or no control direction.
Vec3 LastDirection(const Engine::Object& user) {
    const auto* character = user.GetComponent<Combat::PlayerEntity>();
    const std::optional<Engine::Vec2> last = character ? character->ControlDirection() : std::nullopt;
    return last ? Targeting::NormalizedOrZero(Vec3(*last)) : Vec3{};
}

// The direction of an auto-targeted shot, and the body a homing shot turns after: the one picked,
// else the activation's target, else the closest one found.
struct AutoAim {
    Vec3 direction;
    Engine::Object* target = nullptr;
};

// Other bodies are considered only when no enemy was found at all; if the enemies found have since
// gone, the result is null. Squared distances are enough for comparing, since 9 < 16 orders the
// same as 3 < 4. On a tie the earlier one stays.
Engine::Object* Closest(const FoundTargets& targets, Vec3 origin) {
    const auto& pool = targets.enemies.empty() ? targets.others : targets.enemies;
    Engine::Object* closest = nullptr;
    float best = 0.f;
    for (const Engine::ObjectHandle& handle : pool) {
        Engine::Object* candidate = handle.get();
        if (!candidate) continue;
        const float d = (candidate->position() - origin).xy().SqrMagnitude();
        if (!closest || d < best) {
            closest = candidate;
            best = d;
        }
    }
    return closest;
}

// With nothing found, the shot follows the last movement. Without random targets it flies towards
// the activation's target point, and the target only tells a homing shot whom to follow. With
// random targets, both direction and target come from the picked body.
AutoAim AutoDirection(const FireProjectilesEffect& effect, const AbilityData& data, const FoundTargets& targets,
                      const Engine::Object& user, Vec3 origin) {
    if (targets.empty()) return {LastDirection(user)};
    if (!effect.randomizeTargets) {
        Engine::Object* target = data.GetTarget();
        if (!target) target = Closest(targets, origin);
        return {Targeting::NormalizedOrZero(data.targetPoint - origin), target};
    }
    const auto& pool = targets.enemies.empty() ? targets.others : targets.enemies;
    // The pool cannot be empty here, because the case of no targets has already returned. Each
    // shot picks anew, so one body can be hit several times.
    Engine::Object* picked = Utils::GetRandomElement(pool).get();
    // The picked body may have gone since the search.
    if (!picked) return {LastDirection(user)};
    return {Targeting::NormalizedOrZero(picked->position() - origin), picked};
}

Engine::Routine FireAtTargets(Self self, std::shared_ptr<AbilityData> data) {
    Engine::Object* user = data->GetUser();
    if (!user) co_return;
    if (!user->GetComponent<Combat::IRangedEntity>()) {
        Engine::Log::Error("RangedEntity component not found in user");
        co_return;
    }
    if (self->initialDelay > 0.f) co_await Engine::WaitSeconds(self->initialDelay);
    user = data->GetUser();
    if (!user) co_return;
    // The search runs once, after the initial delay, with the kind's own range as its radius. All
    // shots share the result, so a body that comes into range later is not considered.
    const FoundTargets targets = FindTargets(*user, self->projectile->GetRange(), self->autoLayer);
    for (int i = 0; i < self->projectileNumber; ++i) {
        user = data->GetUser();
        if (!user) co_return;
        const Vec3 origin = Origin(*user, self->fromFirePoint);
        const AutoAim aim = AutoDirection(*self, *data, targets, *user, origin);
        ProjectileData& projectile = *self->projectile;
        if (IFireable* shot = TakeShot(projectile, origin))
            shot->InitialiseProjectile(&projectile, user, aim.target, aim.direction, data->conditions, self->skillAction,
                                       self->passiveCategory, data->abilityElement);
        if (self->delayBetweenShots > 0.f) co_await Engine::WaitSeconds(self->delayBetweenShots);
    }
}

// Null means the name is absent, is not a string or did not load; ReadFields then keeps the impact
// it already has.
std::shared_ptr<const ImpactEffectSO> ReadImpact(const Engine::Json& data, const char* name) {
    auto it = data.find(name);
    if (it == data.end() || !it->is_string()) return nullptr;
    return LoadImpactEffect(it->get<std::string>());
}

}  // namespace

void FireProjectilesEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("projectile"); it != data.end() && it->is_string())
        projectile = LoadProjectileData(it->get<std::string>());
    ReadMember(data, "initialDelay", initialDelay);
    ReadMember(data, "delayBetweenShots", delayBetweenShots);
    ReadMember(data, "randomizeDirection", randomizeDirection);
    ReadMember(data, "fromFirePoint", fromFirePoint);
    ReadMember(data, "skillAction", skillAction);
    ReadMember(data, "passiveCategory", passiveCategory);
    ReadMember(data, "aquireTargets", aquireTargets);
    ReadMember(data, "randomizeTargets", randomizeTargets);
    ReadMember(data, "projectileNumber", projectileNumber);
    autoLayer = Targeting::ReadLayerMask(data, "autoLayer", autoLayer);
    if (auto impact = ReadImpact(data, "aquaImpactEffect")) aquaImpactEffect = impact;
    if (auto impact = ReadImpact(data, "ignisImpactEffect")) ignisImpactEffect = impact;
    if (auto impact = ReadImpact(data, "terraImpactEffect")) terraImpactEffect = impact;
    if (auto impact = ReadImpact(data, "ventiImpactEffect")) ventiImpactEffect = impact;
    ReadMember(data, "upgradable", upgradable);
}

void FireProjectilesEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    // Reported on every path: a user that is not the player (a designer slip) must not leave its
    // activation, and whoever waits on it, hanging.
    if (!user || !user->GetComponent<Combat::PlayerEntity>()) {
        Engine::Log::Error("Character component not found in user");
        if (finished) finished();
        return;
    }
    if (!projectile) {
        Engine::Log::Error("A projectile effect without a projectile kind was started; nothing is fired.");
        if (finished) finished();
        return;
    }
    // Comes before the routine starts, so that the shots use the kind's state for this scene.
    projectile->RefreshForScene();
    // The routine holds this share, so the effect lives on while shots are pending even if the
    // ability drops it. The call throws if no shared pointer owns the effect.
    Self self = shared_from_this();
    if (aquireTargets)
        Engine::Routines::Start(*user, FireAtTargets(self, data));
    else
        Engine::Routines::Start(*user, FireFan(self, data));
    if (finished) finished();
}

// The two kinds of upgrade exclude each other: one with an explosion returns early, and its damage
// and size are not added to the projectile itself. The preload follows the explosion data so that
// it sees the new setting.
void FireProjectilesEffect::UpgradeEffect(const DamageSkillData& skillData) {
    if (!projectile) return;
    // Refreshed first, since a refresh after the upgrade could discard it as state from an earlier
    // scene.
    projectile->RefreshForScene();
    if (skillData.hasExplosionEffect) {
        projectile->SetExplosionOnImpact(true);
        projectile->SetExplosionSkillData(skillData);
        projectile->PreloadPoolableObject();
        return;
    }
    projectile->InjectDamageParameters(skillData.damageParameters);
    projectile->IncreaseProjectileSize(skillData.projectileSize);
}

// Refreshes too, so that the text shows the damage with this scene's upgrades.
std::string FireProjectilesEffect::GetDescription() const {
    if (!projectile) return {};
    projectile->RefreshForScene();
    const char* key = projectile->DestroyOnImpact() ? "DestroyOnImpact" : "PiercingProjectile";
    return projectile->GetDamageParameters().GetDescription() +
           Utils::LocalizeString(key, Foundation::Settings::skillUpgradesTableDb) + "\n";
}

void FireProjectilesEffect::PreloadPoolableObjects() {
    if (!projectile) return;
    projectile->PreloadPoolableObject();
    // The elemental impacts can replace the kind's own at launch, so their effect pools are
    // requested as well. Unset ones are skipped.
    for (const auto* impact : {aquaImpactEffect.get(), ignisImpactEffect.get(), terraImpactEffect.get(), ventiImpactEffect.get()})
        if (impact) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impact->impactVfxPoolKey);
}

}  // namespace Duskreach::Abilities::AbilityEffects

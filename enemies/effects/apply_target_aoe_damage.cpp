/*
 * Strikes a fixed point a set number of times, hitting the tagged colliders found there.
 * StartEffect needs a user with EntityStats, starts the Strikes routine and reports completion
 * without waiting. Strikes gathers targets, calls ShowVisual, applies the hits and may start a
 * separate Zone routine for each strike. The routines share the asset through a shared pointer and
 * hold scene objects by handle, because either could go away while they wait.
 */
#include "enemies/effects/apply_target_aoe_damage.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/condition_parameters.h"
#include "combat/damage_zone.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/utils.h"
#include "enemies/effects/area_strike.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <utility>
#include <vector>

namespace Duskreach::Enemies::Effects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<const ApplyTargetAoeDamage>;

// Degrees, passed to the ellipse test in Strikes. The disc height in ShowVisual uses the cosine of
// the same angle as a literal, so change both together.
constexpr float kViewTilt = 35.f;

Engine::Routine RemoveAfter(Engine::ObjectHandle object, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (object) object->world().Destroy(*object);
}

void ShowVisual(const ApplyTargetAoeDamage& self, Vec3 at) {
    if (self.isPooled) {
        // When the pool gives nothing the strike has no visual; the return below keeps it from
        // falling back to the disc.
        if (Engine::Component* pooled = TakePooled(self.prefabKey, at)) {
            if (self.effectScale != 1.f) pooled->object().SetLocalScale({self.effectScale, self.effectScale, self.effectScale});
            if (self.changeVfxColor)
                if (auto* sprite = pooled->object().GetComponentInChildren<Engine::SpriteRenderer>(true)) sprite->SetColor(self.vfxColor);
            pooled->object().SetActive(true);
        }
        return;
    }
    // A burst disc made for this strike alone.
    Engine::Object& visual = Engine::World::Current().CreateObject("AreaStrike");
    visual.SetPosition(at);
    // Diameter of the disc. With range 2 and effectScale 1.5, d is 6 and the height about 4.91.
    // effectScale does not affect who is hit, since the overlap query uses range alone.
    const float d = 2.f * self.range * self.effectScale;
    visual.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "AreaStrike", .shape = Engine::Shape::Circle, .size = {d, d * 0.81915206f}, .color = self.vfxColor},
        .sortingOrder = 4});
    Engine::Routines::Start(RemoveAfter(visual, self.visualLifetime));
}

Engine::Routine Zone(Self self, Vec3 centre, Engine::ObjectHandle target, Engine::Handle<Combat::EntityStats> caster) {
    if (self->damageZoneSpawnDelay > 0.f) co_await Engine::WaitSeconds(self->damageZoneSpawnDelay);
    Engine::Component* pooled = TakePooled(self->damageZonePrefabKey, centre);
    auto* zone = pooled ? pooled->object().GetComponent<Combat::DamageZone>() : nullptr;
    if (!zone) co_return;
    if (self->effectScale != 1.f) zone->object().SetLocalScale({self->effectScale, self->effectScale, self->effectScale});
    // The handles are resolved here, after the delay, so a target or caster that has gone by now
    // is passed as null.
    zone->InitializeDamageZone(target.get(), false, false, 0.f, 0.f, self->damageZoneDuration, nullptr);
    zone->InitializeDamageZoneEffects(caster.get(), self->damageZoneParameters,
                                      self->applyDmgZnElement ? Combat::Utils::GetElement(self->dmgZnElementType) : nullptr,
                                      self->applyDmgZnElement ? self->chanceToApplyDmgZnElement : 0.f,
                                      self->applyZoneConditions ? self->zoneConditionParameters.get() : nullptr,
                                      self->contactCooldown, self->damageOnContact, Player::SkillAction::None,
                                      Player::PassiveCategory::None, Combat::ReactionType::None);
}

Engine::Routine Strikes(Self self, std::shared_ptr<Abilities::AbilityData> data, Engine::Handle<Combat::EntityStats> caster) {
    // Copied once, so later strikes stay on this point even if the target walks away.
    const Vec3 centre = data->targetPoint;
    Engine::ObjectHandle target = data->target;
    for (int i = 0; i < self->damageInstances; ++i) {
        auto& physics = Engine::World::Current().GetService<Engine::Physics>();
        // Gathered before any wait, with where each stood: the strike lands on what the visual showed.
        std::vector<std::pair<Engine::Handle<Engine::Collider>, Vec3>> hits;
        for (Engine::Collider* c : physics.OverlapCircleAll(centre.xy(), self->range, self->layerMask))
            hits.emplace_back(c, c->object().position());
        ShowVisual(*self, centre);
        // The initial delay applies to the first strike alone; later ones show and land together.
        // With three instances, initialDelay 0.5 and delayBetweenDamage 0.2, visuals appear at
        // about 0, 0.7 and 0.9 seconds and hits land at 0.5, 0.7 and 0.9.
        if (i == 0 && self->initialDelay > 0.f) co_await Engine::WaitSeconds(self->initialDelay);
        for (const auto& [handle, at] : hits) {
            const Engine::Collider* collider = handle.get();
            if (!collider || !collider->object().CompareTag(Foundation::Settings::groundHitbox)) continue;
            // The circle query is the wider net; this drops colliders whose gathered position lies
            // outside the tilted ellipse. It uses that stored position, not the current one, so
            // stepping out during the delay does not avoid the hit.
            if (self->ellipseCast && !Foundation::Utils::ContainedInEllipse({at.x, at.y, 0.f}, centre, self->range, kViewTilt)) continue;
            // Rolled per collider, so one strike may give the element to some targets and not to
            // others.
            const Combat::Element* element = RollElement(self->appliesElement, self->elementType, self->chanceToApply);
            ApplyHit(*collider, caster.get(), self->dealsDamage ? &self->damageParameters : nullptr, element,
                     self->appliesConditions ? self->conditionParameters.get() : nullptr);
            if (self->impactEffect) self->impactEffect->PlayImpactVfx({at.x, at.y, 0.f});
        }
        // A routine of its own, so the zone's spawn delay does not hold up the next strike. Three
        // instances start three zone routines.
        if (self->hasDamageZone) Engine::Routines::Start(Zone(self, centre, target, caster));
        // With no delay the next strike still waits a frame before it gathers its targets.
        if (self->delayBetweenDamage > 0.f)
            co_await Engine::WaitSeconds(self->delayBetweenDamage);
        else
            co_await Engine::NextFrame();
    }
}

}  // namespace

void ApplyTargetAoeDamage::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    // shared_from_this requires that a shared_ptr already owns this effect; otherwise it throws.
    // No owning object is passed to Start, so the routine is not tied to the user here.
    if (!stats)
        Engine::Log::Error("User does not have EntityStats component.");
    else
        Engine::Routines::Start(Strikes(shared_from_this(), data, stats));
    if (finished) finished();
}

// Announces the pool keys a strike may need. Keys of a switched-off visual or zone are left out,
// as are empty ones.
void ApplyTargetAoeDamage::PreloadPoolableObjects() {
    if (isPooled && !prefabKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(prefabKey);
    if (impactEffect && !impactEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect->impactVfxPoolKey);
    if (hasDamageZone && !damageZonePrefabKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(damageZonePrefabKey);
}

void ApplyTargetAoeDamage::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "prefabKey", prefabKey);
    ReadMember(data, "changeVfxColor", changeVfxColor);
    if (auto it = data.find("vfxColor"); it != data.end()) Engine::ColorFromJson(*it, vfxColor);
    ReadMember(data, "effectScale", effectScale);
    layerMask = Abilities::Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "ellipseCast", ellipseCast);
    ReadMember(data, "isPooled", isPooled);
    ReadMember(data, "visualLifetime", visualLifetime);
    ReadMember(data, "damageInstances", damageInstances);
    ReadMember(data, "range", range);
    ReadMember(data, "initialDelay", initialDelay);
    ReadMember(data, "delayBetweenDamage", delayBetweenDamage);
    ReadMember(data, "dealsDamage", dealsDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "appliesElement", appliesElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "appliesConditions", appliesConditions);
    // A missing or non-object member gives null, and the conditions already held are then kept;
    // the zone conditions below follow the same rule.
    if (auto c = ReadConditions(data, "conditionParameters")) conditionParameters = c;
    if (auto it = data.find("impactEffect"); it != data.end() && it->is_string())
        impactEffect = Abilities::LoadImpactEffect(it->get<std::string>());
    ReadMember(data, "hasDamageZone", hasDamageZone);
    ReadMember(data, "damageZoneDuration", damageZoneDuration);
    ReadMember(data, "damageZoneSpawnDelay", damageZoneSpawnDelay);
    ReadMember(data, "damageZonePrefabKey", damageZonePrefabKey);
    ReadMember(data, "contactCooldown", contactCooldown);
    ReadMember(data, "damageOnContact", damageOnContact);
    ReadMember(data, "damageZoneParameters", damageZoneParameters);
    ReadMember(data, "applyDmgZnElement", applyDmgZnElement);
    ReadMember(data, "dmgZnElementType", dmgZnElementType);
    ReadMember(data, "chanceToApplyDmgZnElement", chanceToApplyDmgZnElement);
    ReadMember(data, "applyZoneConditions", applyZoneConditions);
    if (auto c = ReadConditions(data, "zoneConditionParameters")) zoneConditionParameters = c;
}

}  // namespace Duskreach::Enemies::Effects

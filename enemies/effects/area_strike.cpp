/*
 * Lands area strikes at a point for enemy attacks and sets up the damage zones they leave.
 * ChargedStrikeAt can show a telegraph, waits and then awaits StrikeAt, which plays visual and
 * sound, waits again, calls StrikeHits and may start ZoneAt. StrikeHits does its work in one go,
 * without waiting. The routines take their settings by value, so these stay valid across the
 * waits, and the two strike routines test the caster's handle before going on.
 */
#include "enemies/effects/area_strike.h"

#include "engine/core/chance.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/damage_zone.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "enemies/effects/effect_support.h"
#include "enemies/effects/strike_telegraph.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Enemies::Effects {

void DamageZoneSettings::Read(const Engine::Json& data, const char* keyMember) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "hasDamageZone", hasDamageZone);
    ReadMember(data, "damageZoneDuration", damageZoneDuration);
    ReadMember(data, "damageZoneSpawnDelay", damageZoneSpawnDelay);
    ReadMember(data, keyMember, damageZoneKey);
    ReadMember(data, "contactCooldown", contactCooldown);
    ReadMember(data, "damageOnContact", damageOnContact);
    ReadMember(data, "damageZoneParameters", damageZoneParameters);
    ReadMember(data, "applyElementDmgZn", applyElementDmgZn);
    ReadMember(data, "dmgZnElementType", dmgZnElementType);
    ReadMember(data, "chanceToApplyDmgZnElement", chanceToApplyDmgZnElement);
    ReadMember(data, "applyConditionsDmgZn", applyConditionsDmgZn);
    dmgZnConditionParameters = ReadConditions(data, "dmgZnConditionParameters");
}

std::shared_ptr<const Combat::ConditionParameters> ReadConditions(const Engine::Json& data, const char* member) {
    auto it = data.find(member);
    if (it == data.end() || !it->is_object()) return nullptr;
    auto conditions = std::make_shared<Combat::ConditionParameters>();
    it->get_to(*conditions);
    return conditions;
}

bool StrikeCovers(Engine::Vec3 centre, Engine::Vec3 point, float radius, bool ellipse) {
    if (ellipse) return Foundation::Utils::ContainedInEllipse(point, centre, radius, 35.f);
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    // Squares are compared to avoid a root, and the edge counts: at radius 5 an offset of 3 and 4
    // gives 25 against 25 and is covered.
    return dx * dx + dy * dy <= radius * radius;
}

bool RollElement(ElementRoll roll, float chance) {
    return roll == ElementRoll::Real ? Engine::RollPercent(chance) : Engine::RollWholePercent(chance);
}

int StrikeHits(Combat::EntityStats* caster, Engine::Vec3 point, const StrikeSettings& s) {
    if (!caster) return 0;
    auto& physics = PhysicsOf(caster->object());
    std::vector<Engine::Collider*> found = physics.OverlapCircleAll({point.x, point.y}, s.radius, s.layerMask);
    // The cap comes before the tag and health tests, so colliders that cannot be hit use it up.
    // With maxColliders 3 and five found, if just one of the first three is a ground hit box, at
    // most one hit lands.
    if (s.maxColliders > 0 && static_cast<int>(found.size()) > s.maxColliders) found.resize(static_cast<std::size_t>(s.maxColliders));
    int hits = 0;
    for (Engine::Collider* c : found) {
        if (!c || !c->CompareTag(Foundation::Settings::groundHitbox)) continue;
        const Engine::Vec3 at = c->object().position();
        if (s.ellipse && !StrikeCovers(point, at, s.radius, true)) continue;
        Combat::Health* health = HealthBehind(*c);
        if (!health || health->IsDead()) continue;
        // Rolled for each target; with applyElement off no roll is made and the element stays
        // null.
        const Combat::Element* element =
            s.applyElement && RollElement(s.roll, s.elementChance) ? Combat::Utils::GetElement(s.elementType) : nullptr;
        if (s.dealsDamage) Combat::DamageSource::DealDamage(*c, caster, s.damage, element, true);
        // Conditions do not depend on dealsDamage. The hub is looked up on the object that holds
        // the health, which need not be the collider's own.
        if (s.applyConditions && s.conditions)
            if (auto* hub = health->object().GetComponent<Combat::CombatEvents>()) s.conditions->ApplyStateConditionEffect(hub, caster);
        // Counts colliders, not bodies: two ground hit boxes with the same living Health behind
        // them can add 2. A strike with dealsDamage off still counts.
        ++hits;
    }
    return hits;
}

namespace {

Engine::Routine ZoneAt(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, DamageZoneSettings zone, float scale,
                       Engine::ObjectHandle target) {
    if (zone.damageZoneSpawnDelay > 0.f) co_await Engine::WaitSeconds(zone.damageZoneSpawnDelay);
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools || zone.damageZoneKey.empty()) co_return;
    Engine::Component* pooled = pools->GetFromPool(zone.damageZoneKey, point);
    if (!pooled) co_return;
    // The scale is the strike's visualScale, so an enlarged visual leaves a zone enlarged by the
    // same factor.
    if (scale != 1.f) pooled->object().SetLocalScale({scale, scale, scale});
    auto* damageZone = pooled->object().GetComponent<Combat::DamageZone>();
    if (!damageZone) co_return;
    damageZone->InitializeDamageZone(target.get(), false, false, 0.f, 0.f, zone.damageZoneDuration, nullptr);
    damageZone->InitializeDamageZoneEffects(
        caster.get(), zone.damageZoneParameters, Combat::Utils::GetElement(zone.dmgZnElementType),
        zone.applyElementDmgZn ? zone.chanceToApplyDmgZnElement : 0.f,
        zone.applyConditionsDmgZn ? zone.dmgZnConditionParameters.get() : nullptr, zone.contactCooldown, zone.damageOnContact,
        Player::SkillAction::None, Player::PassiveCategory::None, Combat::ReactionType::None);
}

}  // namespace

Engine::Routine ChargedStrikeAt(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, ChargedStrike charge,
                                StrikeSettings settings, Engine::ObjectHandle zoneTarget) {
    // The telegraph gets the strike's own radius, shape flag and charge time, so that the warning
    // and the hit agree.
    if (charge.showIndicator && caster)
        StrikeTelegraphs::Show(caster->object().world(), {charge.indicatorPoolKey, charge.indicatorMaterial, point,
                                                          settings.radius, charge.chargeTime, settings.ellipse});
    if (charge.chargeTime > 0.f) co_await Engine::WaitSeconds(charge.chargeTime);
    if (!caster) co_return;
    // Awaited, so a caller awaiting this routine resumes after the hits.
    co_await StrikeAt(caster, point, std::move(settings), zoneTarget);
}

Engine::Routine StrikeAt(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, StrikeSettings settings,
                         Engine::ObjectHandle zoneTarget) {
    // A missing pool, key or pooled object costs the visual alone; the strike still goes on.
    if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance(); pools && !settings.visualKey.empty()) {
        if (Engine::Component* visual = pools->GetFromPool(settings.visualKey, point)) {
            if (settings.visualScale != 1.f)
                visual->object().SetLocalScale({settings.visualScale, settings.visualScale, settings.visualScale});
            visual->object().SetActive(true);
        }
    }
    PlayAttackSound(settings.sound, point);
    if (settings.effectsDelay > 0.f) co_await Engine::WaitSeconds(settings.effectsDelay);
    if (!caster) co_return;
    // Targets are gathered after the delay, so one that leaves the area in time is not hit. With
    // chargeTime 1 and effectsDelay 0.2 the visual appears at about 1 second and the hits land at
    // 1.2.
    StrikeHits(caster.get(), point, settings);
    // Bound to the caster's object and not awaited, so StrikeAt ends without waiting for
    // damageZoneSpawnDelay.
    if (settings.zone.hasDamageZone)
        Engine::Routines::Start(caster->object(), ZoneAt(caster, point, settings.zone, settings.visualScale, zoneTarget));
}

}  // namespace Duskreach::Enemies::Effects

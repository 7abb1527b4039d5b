/*
 * Fires an enemy's zap: a line runs from the user to a point in range, and damage lands where it
 * ends. StartEffect fixes both ends, then hands them to a pooled connector or, failing that, to
 * the Zap routine, which draws a plain line itself. Both ways meet in Land, which plays the impact
 * visual and calls StrikeAt for the hits. Since finished is called without waiting for the line,
 * the hit may come after the step has reported completion. PreloadPoolableObjects announces
 * beforehand the pool keys these paths may need.
 */
#include "enemies/effects/add_zap_shot_effect.h"

#include "abilities/ability_data.h"
#include "abilities/visuals/line_connector.h"
#include "abilities/visuals/line_connector_so.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/ranged_entity.h"
#include "combat/utils.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "enemies/effects/area_strike.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "engine/render/sprite.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"

#include <algorithm>

namespace Duskreach::Enemies::Effects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<const AddZapShotEffect>;

constexpr float kLingerSeconds = 0.15f;
constexpr int kLineSortingOrder = 12;

// The line grows from start to end, the hit lands at its end, and the line is removed shortly
// after: it is made for this zap and never outlives it.
Engine::Routine Zap(Self self, Vec3 start, Vec3 end, Engine::Handle<Combat::EntityStats> caster) {
    Engine::Object& lineObject = Engine::World::Current().CreateObject("ZapLine");
    // The line object may be destroyed while the routine waits, so it is reached through a handle
    // and tested after every wait.
    Engine::ObjectHandle line = lineObject;
    auto& renderer = lineObject.AddComponent<Engine::LineRenderer>();
    renderer.SetUseWorldSpace(true);
    renderer.SetWidth(self->lineWidth);
    renderer.SetColors(self->lineColor, self->lineColor);
    renderer.SetSortingOrder(kLineSortingOrder);
    renderer.SetPositionCount(2);
    renderer.SetPosition(0, start.xy());
    // Both points begin at the start, so the line has no length until the first step of the loop
    // moves its far end.
    renderer.SetPosition(1, start.xy());
    float elapsed = 0.f;
    // A connectDuration of zero skips the loop, which also avoids the division by zero inside it;
    // the line is then set to its full length below and the hit lands without a wait.
    while (elapsed < self->connectDuration) {
        elapsed += Engine::Time::deltaTime();
        // The last frame usually overshoots, and the clamp stops the line at its end. With 0.12
        // seconds and frames of 0.05, t is about 0.42, then 0.83, then 1.25 cut to 1.
        const float t = std::clamp(elapsed / self->connectDuration, 0.f, 1.f);
        if (line)
            if (auto* r = line->GetComponent<Engine::LineRenderer>()) r->SetPosition(1, (start + (end - start) * t).xy());
        co_await Engine::NextFrame();
    }
    if (line)
        if (auto* r = line->GetComponent<Engine::LineRenderer>()) r->SetPosition(1, end.xy());
    // The hit does not depend on the line object: it lands even if that was removed early. The
    // caster is passed through a handle because the enemy may be gone by now.
    self->Land(end, caster.get());
    co_await Engine::WaitSeconds(kLingerSeconds);
    if (line) line->world().Destroy(*line);
}

}  // namespace

// Keeps a target within zapRange, the limit itself included, and otherwise shortens the line
// without turning it. From (0, 0) with a range of 4, a target at (3, 0) is kept and one at (10, 0)
// becomes (4, 0).
Vec3 AddZapShotEffect::ZapEnd(Vec3 start, Vec3 target) const {
    if ((target - start).Magnitude() <= zapRange) return target;
    return start + Abilities::Targeting::NormalizedOrZero(target - start) * zapRange;
}

int AddZapShotEffect::Land(Vec3 end, Combat::EntityStats* caster) const {
    // A lineConnector takes precedence even when the plain line was drawn: connectionEffect plays
    // only if no lineConnector is set, so a connector without a connectionVfx shows no impact.
    if (lineConnector) {
        if (lineConnector->connectionVfx) lineConnector->connectionVfx->PlayImpactVfx(end);
    } else if (connectionEffect) {
        connectionEffect->PlayImpactVfx(end);
    }
    return StrikeAt(end, caster);
}

int AddZapShotEffect::StrikeAt(Vec3 end, Combat::EntityStats* caster) const {
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    // Null stands for a hit without an element, so elementType has no effect while applyElement is
    // off.
    const Combat::Element* element = applyElement ? Combat::Utils::GetElement(elementType) : nullptr;
    int struck = 0;
    for (Engine::Collider* collider : physics.OverlapCircleAll(end.xy(), zapPointRadius, zapLayer)) {
        Combat::DamageSource::DealDamage(*collider, caster, zapParameters, element, false);
        // Damage does not need a CombatEvents hub on the struck object, but conditions do; without
        // one the collider still counts as struck.
        if (applyConditions && zapCondis)
            if (auto* hub = collider->object().GetComponent<Combat::CombatEvents>()) zapCondis->ApplyStateConditionEffect(hub, caster);
        ++struck;
    }
    return struck;
}

void AddZapShotEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                   Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    if (!stats) {
        Engine::Log::Error("User does not have EntityStats component");
    } else {
        Vec3 start = user->position();
        if (fromFirePoint)
            if (const auto* ranged = user->GetComponent<Combat::IRangedEntity>()) start = ranged->GetFirePoint();
        // The end is fixed here, so a target that moves while the line is under way does not drag
        // the hit along.
        const Vec3 end = ZapEnd(start, data->targetPoint);
        Abilities::Visuals::LineConnector* connector = nullptr;
        // A pooled line needs both a key and a lineConnector. If either is unset the plain line is
        // chosen silently; the warning below is for a complete setup that still got no line.
        if (!connectorKey.empty() && lineConnector)
            if (auto* pools = Foundation::PoolManager::Instance())
                connector = pools->GetFromPool<Abilities::Visuals::LineConnector>(connectorKey, Vec3{});
        if (!connectorKey.empty() && lineConnector && !connector)
            Engine::Log::Warning("AddZapShotEffect: the pool '{}' gave no line; a plain line is drawn", connectorKey);
        if (connector) {
            connector->object().SetActive(true);
            Engine::Handle<Combat::EntityStats> caster = stats;
            // The callback can run after StartEffect has returned, so it holds the effect by
            // shared pointer, the caster by handle and the end point by value.
            connector->ConnectLine(lineConnector, start, end, [self = shared_from_this(), end, caster] { self->Land(end, caster.get()); });
        } else {
            Engine::Routines::Start(Zap(shared_from_this(), start, end, stats));
        }
    }
    // Reached on the error path too, so a user without stats does not stall the ability.
    if (finished) finished();
}

// Empty keys are skipped. Both impact visuals are announced, although Land plays at most one of
// them for a zap.
void AddZapShotEffect::PreloadPoolableObjects() {
    if (!connectorKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(connectorKey);
    if (lineConnector && lineConnector->connectionVfx && !lineConnector->connectionVfx->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(lineConnector->connectionVfx->impactVfxPoolKey);
    if (connectionEffect && !connectionEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(connectionEffect->impactVfxPoolKey);
}

void AddZapShotEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    zapLayer = Abilities::Targeting::ReadLayerMask(data, "zapLayer", zapLayer);
    ReadMember(data, "zapRange", zapRange);
    ReadMember(data, "zapPointRadius", zapPointRadius);
    ReadMember(data, "fromFirePoint", fromFirePoint);
    ReadMember(data, "connectorKey", connectorKey);
    if (auto it = data.find("lineConnector"); it != data.end() && it->is_object()) {
        try {
            // Filled as a separate object and assigned only once from_json has succeeded, so a
            // throw halfway leaves the earlier lineConnector whole.
            auto line = std::make_shared<Abilities::Visuals::LineConnectorSO>();
            from_json(*it, *line);
            lineConnector = std::move(line);
        } catch (const std::exception& e) {
            Engine::Log::Error("AddZapShotEffect: lineConnector cannot be read ({}); the plain line is drawn", e.what());
        }
    }
    ReadMember(data, "connectDuration", connectDuration);
    ReadMember(data, "lineWidth", lineWidth);
    if (auto it = data.find("lineColor"); it != data.end()) Engine::ColorFromJson(*it, lineColor);
    if (auto it = data.find("connectionEffect"); it != data.end() && it->is_string())
        connectionEffect = Abilities::LoadImpactEffect(it->get<std::string>());
    ReadMember(data, "zapParameters", zapParameters);
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "applyConditions", applyConditions);
    // Conditions that cannot be had from the data leave the present zapCondis in place.
    if (auto c = ReadConditions(data, "zapCondis")) zapCondis = c;
}

}  // namespace Duskreach::Enemies::Effects

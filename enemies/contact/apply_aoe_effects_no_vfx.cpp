/*
 * Strikes the bodies around a point in a single call, with no routine and no delay. StartEffect
 * casts a circle, narrows the hits down to ground hitboxes inside the chosen shape, and keeps them
 * as handles. Only then does it walk the handles and apply damage and conditions, so the effects
 * of one hit cannot disturb the search for the others.
 */
#include "enemies/contact/apply_aoe_effects_no_vfx.h"

#include "engine/core/chance.h"
#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Enemies::Contact {

void ApplyAoeEffectsNoVfx::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    if (stats) {
        const Engine::Vec3 center = applyOnTarget ? data->targetPoint : user->position();
        auto& physics = user->world().GetService<Engine::Physics>();
        // Every hurtbox overlaps the circle at the start of a cast of length 0, where the cast's
        // point says little; the hurtbox's centre is where the body stands.
        // Copied before any hit: a hit may kill and move bodies while the list is walked.
        const std::vector<Engine::RaycastHit> hits = physics.CircleCastAll(center.xy(), radius, {1.f, 0.f}, 0.f, layerMask);
        std::vector<Engine::ObjectHandle> struck;
        // The circle is the wide search and the ellipse the finer test. With a radius of 2 the
        // ellipse reaches about 1.64 up and down, so a body 1.8 above the centre is found by the
        // cast but dropped here, unless ellipseCast is off.
        for (const Engine::RaycastHit& hit : hits)
            if (hit.collider && hit.collider->CompareTag(Foundation::Settings::groundHitbox) &&
                (!ellipseCast || Foundation::Utils::ContainedInEllipse(Engine::Vec3(hit.collider->center()), center, radius, kEllipseAngle)))
                struck.emplace_back(&hit.collider->object());
        for (const Engine::ObjectHandle& handle : struck) {
            Engine::Object* hitObject = handle.get();
            // An earlier hit in this same loop may have destroyed the body, which leaves its
            // handle empty.
            if (!hitObject) continue;
            if (dealDamage) {
                const Combat::Element* element = nullptr;
                // Rolled separately for each body, so at 25 percent some may take the element
                // while others take plain damage. The element travels with the damage, so with
                // dealDamage off it is not applied at all.
                if (applyElement && Engine::RollPercent(chanceToApply)) element = Combat::Utils::GetElement(elementType);
                if (auto* collider = hitObject->GetComponent<Engine::Collider>())
                    Combat::DamageSource::DealDamage(*collider, stats, damageParameters, element, true);
            }
            // Does not depend on dealDamage, so a step can apply conditions alone. The hub is
            // looked up on the root because the hitbox may be a child of the body that owns it.
            if (applyConditions && conditionParameters)
                if (auto* hub = hitObject->root().GetComponent<Combat::CombatEvents>())
                    conditionParameters->ApplyStateConditionEffect(hub, stats);
        }
    }
    if (finished) finished();
}

void ApplyAoeEffectsNoVfx::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "dealDamage", dealDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "applyConditions", applyConditions);
    ReadMember(data, "conditionParameters", conditionParameters);
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "applyOnTarget", applyOnTarget);
    ReadMember(data, "radius", radius);
    layerMask = Abilities::Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "ellipseCast", ellipseCast);
}

}  // namespace Duskreach::Enemies::Contact

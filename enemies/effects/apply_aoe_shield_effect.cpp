/*
 * Turns a shield step into events: StartEffect gathers the receivers, works out points for each
 * from that receiver's own maximum hit points, and raises them on its CombatEvents hub before
 * reporting completion.
 */
#include "enemies/effects/apply_aoe_shield_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "enemies/effects/ally_support.h"
#include "enemies/effects/apply_self_buff_effect.h"
#include "engine/core/object.h"

namespace Duskreach::Enemies::Effects {

void ApplyAoeShieldEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    // Null data or a missing user skips the grant, but completion is still reported. A receiver
    // without a CombatEvents hub gets nothing, because the event is the only way the points leave
    // this method.
    if (Engine::Object* user = data ? data->GetUser() : nullptr)
        for (Combat::Health* receiver : SupportReceivers(*user, isGlobal, range, layerMask, ColliderKind::Bodies, false))
            if (auto* hub = receiver->object().GetComponent<Combat::CombatEvents>())
                hub->InvokeShieldRaisedEvent(ApplySelfBuffEffect::ShieldPoints(percentOfHealthShield, shieldFlatValue, receiver->GetMaxHP()));
    if (finished) finished();
}

void ApplyAoeShieldEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "isGlobal", isGlobal);
    layerMask = ReadMask(data, "layerMask", layerMask);
    ReadMember(data, "range", range);
    ReadMember(data, "shieldFlatValue", shieldFlatValue);
    ReadMember(data, "percentOfHealthShield", percentOfHealthShield);
}

}  // namespace Duskreach::Enemies::Effects

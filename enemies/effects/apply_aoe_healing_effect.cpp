/*
 * Heals an enemy's allies in ticks for a set time. StartEffect only launches the Healing routine
 * on the user and reports completion; the routine works out the amount once, then heals, waits and
 * repeats until the duration is used up or the user dies or disappears.
 */
#include "enemies/effects/apply_aoe_healing_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/heal_type.h"
#include "combat/health.h"
#include "enemies/effects/ally_support.h"
#include "enemies/effects/apply_self_buff_effect.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>

namespace Duskreach::Enemies::Effects {
namespace {

// The effect is taken by value, so the routine owns its settings across waits.
Engine::Routine Healing(ApplyAoeHealingEffect self, Engine::Handle<Enemy> user) {
    Combat::Health* own = user->object().GetComponent<Combat::Health>();
    const int heal = self.HealAmount(own ? own->GetMaxHP() : 0);
    std::vector<Engine::Handle<Combat::Health>> globalReceivers;
    // Global receivers are fixed at the start: enemies that appear later are not healed, and those
    // that die or vanish are skipped at each tick.
    if (self.isGlobal)
        for (Combat::Health* h : SupportReceivers(user->object(), true, 0.f, self.layerMask, ColliderKind::Bodies, false))
            globalReceivers.emplace_back(h);
    // The lower bound keeps a tick of zero from looping without ever advancing elapsed.
    const float tick = std::max(self.tickInterval, ApplyAoeHealingEffect::kShortestTick);
    float elapsed = 0.f;
    while (user) {
        // The first heal comes at once and none at the very end: a duration of 3 with a tick of 1
        // heals at 0, 1 and 2, then announces the end at 3.
        if (elapsed >= self.duration) {
            if (user->combatEvents) user->combatEvents->InvokeEnemyActionDurationEndedEvent(self.enemyAction);
            co_return;
        }
        if (user->IsDead()) co_return;
        elapsed += tick;
        PlayAttackSound(self.soundEffect, user->object().position());
        if (self.isGlobal) {
            for (const auto& h : globalReceivers)
                if (h && !h->IsDead()) h->Heal(static_cast<float>(heal), Combat::HealType::None);
        } else {
            // The search is repeated every tick, so allies can walk in and out of range; only the
            // first kSearchBuffer found are healed.
            auto receivers = SupportReceivers(user->object(), false, self.range, self.layerMask, ColliderKind::Bodies, false);
            if (receivers.size() > ApplyAoeHealingEffect::kSearchBuffer) receivers.resize(ApplyAoeHealingEffect::kSearchBuffer);
            for (Combat::Health* h : receivers) h->Heal(static_cast<float>(heal), Combat::HealType::None);
        }
        co_await Engine::WaitSeconds(tick);
    }
}

}  // namespace

int ApplyAoeHealingEffect::HealAmount(int userMaxHp) const {
    // A flat 10 plus 5 percent of 250 gives 22.5 before rounding. Without a Health component the
    // user counts as 0, leaving the flat part.
    return RoundHalfEven(static_cast<double>(healFlatAmount) + static_cast<double>(healPercentageAmount) * userMaxHp / 100.0);
}

void ApplyAoeHealingEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                        Abilities::AbilityEffects::EffectFinished finished) {
    if (Enemy* user = LiveEnemyOf(data ? data->GetUser() : nullptr))
        Engine::Routines::Start(user->object(), Healing(*this, user), {.killOnDisable = true});
    if (finished) finished();
}

void ApplyAoeHealingEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "healFlatAmount", healFlatAmount);
    ReadMember(data, "healPercentageAmount", healPercentageAmount);
    ReadMember(data, "range", range);
    ReadMember(data, "duration", duration);
    ReadMember(data, "tickInterval", tickInterval);
    ReadMember(data, "isGlobal", isGlobal);
    ReadMember(data, "soundEffect", soundEffect);
    layerMask = ReadMask(data, "layerMask", layerMask);
    ReadMember(data, "enemyAction", enemyAction);
}

}  // namespace Duskreach::Enemies::Effects

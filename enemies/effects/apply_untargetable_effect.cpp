/*
 * Makes an enemy untargetable for a set time by sending events through its CombatEvents hub, then
 * brings it back. StartEffect starts the Untargetable routine on the enemy and reports completion
 * at once. That routine sends the opening event, waits, may move the enemy and sends the closing
 * event, while an Action routine announces the enemy action at both ends.
 */
#include "enemies/effects/apply_untargetable_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine Action(Engine::Handle<Combat::CombatEvents> hub, EnemyAction action, Engine::Vec3 point, float seconds) {
    if (!hub) co_return;
    hub->InvokeEnemyActionEvent(action, point, false);
    co_await Engine::WaitSeconds(seconds);
    // The ended event is skipped for an enemy that died or vanished during the wait.
    if (hub && IsAlive(&hub->object())) hub->InvokeEnemyActionDurationEndedEvent(action);
}

Engine::Routine Untargetable(ApplyUntargatableEffect self, Engine::Handle<Enemy> enemy, Engine::ObjectHandle target,
                             Engine::Vec3 point) {
    if (!enemy || enemy->IsDead() || !enemy->combatEvents) co_return;
    Engine::Handle<Combat::CombatEvents> hub = enemy->combatEvents;
    hub->InvokeEnemyUnTargetableEvent(true, self.setInvisible);
    // Runs beside this routine, so the two times are independent. With duration 2 and
    // actionDuration 0.5 the action lasts from 0 to 0.5 and again from 2 to 2.5 seconds.
    Engine::Routines::Start(enemy->object(), Action(hub, self.enemyAction, point, self.actionDuration));
    co_await Engine::WaitSeconds(self.duration);
    if (!enemy || !hub) co_return;
    if (self.endPositionOnTarget && target) {
        // Read after the wait, so the enemy appears where the target stands now. The move comes
        // before the closing event.
        const Engine::Vec3 at = target->position();
        enemy->object().SetPosition({at.x, at.y, 0.f});
    }
    hub->InvokeEnemyUnTargetableEvent(false, false);
    Engine::Routines::Start(enemy->object(), Action(hub, self.enemyAction, point, self.actionDuration));
}

}  // namespace

void ApplyUntargatableEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                          Abilities::AbilityEffects::EffectFinished finished) {
    if (Enemy* enemy = EnemyOf(data ? data->GetUser() : nullptr))
        Engine::Routines::Start(enemy->object(), Untargetable(*this, enemy, data->target, data->targetPoint));
    if (finished) finished();
}

void ApplyUntargatableEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "setInvisible", setInvisible);
    ReadMember(data, "duration", duration);
    ReadMember(data, "endPositionOnTarget", endPositionOnTarget);
    ReadMember(data, "enemyAction", enemyAction);
    ReadMember(data, "actionDuration", actionDuration);
}

}  // namespace Duskreach::Enemies::Effects

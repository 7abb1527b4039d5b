/*
 * Counts the marks on one enemy from the condition events of its hub and lets them lapse together.
 * InitializeHandler clears what an earlier life left and subscribes; from then on an applied mark
 * raises the count and starts Expiry afresh, which reports count and progress to the hub every
 * kStep seconds until the time is up. RemoveMarks ends the marks early from outside.
 */
#include "passives/class_passives/brave_marks_handler.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/settings.h"
#include "passives/enemy_copies.h"

#include <algorithm>

namespace Duskreach::Passives {

void BraveMarksHandlerTemplate::SetPassiveTarget(Engine::Object& enemy, Engine::Vec3) {
    Combat::EnemyEntity* entity = enemy.GetComponent<Combat::EnemyEntity>();
    if (!entity) return;
    // A pooled body keeps its copy between lives; it starts over as a new one would.
    ReusedEnemyCopy<BraveMarksHandler>(enemy, "BraveMarksHandler").InitializeHandler(*entity);
}

void BraveMarksHandler::InitializeHandler(Combat::EnemyEntity& enemy) {
    enemy_ = &enemy;
    currentMarks_ = 0;
    expiry_.Kill();
    hub_.Reset();
    subscribed_ = true;
    // Set up while switched off, it hears its events for life and is never taken again.
    reusable_ = isActiveAndEnabled();
    if (Combat::CombatEvents* hub = HubOf(enemy)) {
        hub_ = hub;
        Keep(hub->OnConditionApplied.Subscribe(this, &BraveMarksHandler::OnConditionApplied));
        Keep(hub->OnDestroy.Subscribe(this, &BraveMarksHandler::OnEnemyDestroyed));
    }
}

void BraveMarksHandler::OnConditionApplied(Combat::ConditionType type, float duration, float stacks, Engine::Vec3, Combat::EntityStats*) {
    if (type != Combat::ConditionType::BraveMark) return;
    // A fraction of a stack is dropped, and the sum is capped: with a cap of five, four held and
    // two added give five. Replacing the running Expiry renews the time of the older marks too,
    // even when the cap leaves the count as it was.
    currentMarks_ = std::min(currentMarks_ + static_cast<int>(stacks), Foundation::Settings::maxBraveMarks);
    expiry_.Kill();
    expiry_ = Engine::Routines::Start(*this, Expiry(this, duration));
}

Engine::Routine BraveMarksHandler::Expiry(Engine::Handle<BraveMarksHandler> self, float duration) {
    float timer = duration;
    while (self) {
        Combat::EnemyEntity* enemy = self->enemy_.get();
        if (self->currentMarks_ <= 0 || !enemy || EnemyDead(*enemy)) co_return;
        Combat::CombatEvents* hub = self->hub_.get();
        if (hub) hub->InvokeStackableConditionAppliedEvent(Combat::ConditionType::BraveMark, self->currentMarks_,
                                                           duration > 0.f ? 1.f - timer / duration : 1.f);
        // Time is checked once per step, so the marks lapse at the first step at or past the
        // duration: 1.2 seconds runs 1.2, 0.7, 0.2, -0.3 and ends after about 1.5. The zeroed
        // count makes the next pass leave the loop.
        if (timer <= 0.f) {
            self->currentMarks_ = 0;
            if (hub) hub->InvokeConditionRemovedEvent(Combat::ConditionType::BraveMark);
        }
        co_await Engine::WaitSeconds(kStep);
        timer -= kStep;
    }
}

void BraveMarksHandler::RemoveMarks() {
    currentMarks_ = 0;
    expiry_.Kill();
    if (Combat::CombatEvents* hub = hub_.get()) hub->InvokeConditionRemovedEvent(Combat::ConditionType::BraveMark);
}

}  // namespace Duskreach::Passives

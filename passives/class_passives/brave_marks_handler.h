#pragma once
// The warrior's brave marks on one enemy: up to five, all gone together a set time after the
// last was added. Set up afresh for the enemy at every spawn by the character's handler.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/condition_type.h"
#include "player/i_passive_handler.h"

namespace Duskreach::Combat {
class CombatEvents;
class EnemyEntity;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Passives {

class BraveMarksHandler : public Engine::Component {
public:
    static constexpr float kStep = 0.5f;

    void InitializeHandler(Combat::EnemyEntity& enemy);
    int GetMarksApplied() const { return currentMarks_; }
    void RemoveMarks();
    // Hears nothing: its body was switched off since it was last set up.
    bool Idle() const { return reusable_ && !subscribed_; }

protected:
    // Its subscriptions end with it.
    void OnDisable() override { subscribed_ = false; }

private:
    void OnConditionApplied(Combat::ConditionType type, float duration, float stacks, Engine::Vec3, Combat::EntityStats*);
    void OnEnemyDestroyed(Combat::CombatEvents*, bool, int) { expiry_.Kill(); }
    static Engine::Routine Expiry(Engine::Handle<BraveMarksHandler> self, float duration);

    Engine::Handle<Combat::EnemyEntity> enemy_;
    Engine::Handle<Combat::CombatEvents> hub_;
    Engine::RoutineHandle expiry_;
    int currentMarks_ = 0;
    bool subscribed_ = false;
    bool reusable_ = false;
};

// What the character keeps: it puts a fresh BraveMarksHandler on every spawned enemy.
class BraveMarksHandlerTemplate : public Player::IPassiveHandler {
public:
    void SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) override;
};

}  // namespace Duskreach::Passives

#pragma once
// The ranger's eagle mark on one enemy: while marked, every hit on it deals a share more a tenth
// of a second later, reported to nobody. Made fresh for the enemy at every spawn.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "player/i_passive_handler.h"

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class CombatEvents;
class EnemyEntity;
}  // namespace Duskreach::Combat

namespace Duskreach::Passives {

class ElusivePaceHandler;

class EagleMarkHandler : public Engine::Component {
public:
    float damageDelay = 0.1f;

    void Initialize(Combat::EnemyEntity& enemy);
    void ActivateMark();
    void DeactivateMark();
    bool IsMarked() const { return isMarked_; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction);
    void OnEnemyDestroyed(Combat::CombatEvents*, bool, int) { DeactivateMark(); }
    static Engine::Routine ExtraHit(Engine::Handle<Combat::EnemyEntity> enemy, Combat::DamageResult extra, float delay);

    Engine::Handle<ElusivePaceHandler> characterPassive_;
    Engine::Handle<Combat::EnemyEntity> enemy_;
    Engine::ObjectHandle markVfx_;
    bool isMarked_ = false;
};

class EagleMarkHandlerTemplate : public Player::IPassiveHandler {
public:
    void SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) override;
};

}  // namespace Duskreach::Passives

#pragma once
// ChainQuake on the player: listens to every enemy hit, quakes 0.2 s after a qualifying one and
// lets the struck enemies resonate one by one every 0.1 s. One exclusion list and one queue serve
// the whole run; they hold each enemy once per cooldown.
#include "combat/impact_effect_so.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ChainQuakePassive;

class ChainQuakeComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kQuakeDelay = 0.2f;
    static constexpr float kChainDelay = 0.1f;

    void InitializeChainQuakePassive(const ChainQuakePassive& passive);
    // Skill A, B, C, the basic attack and the combo's last hit.
    static bool ActionCheck(Player::SkillAction action);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    bool onCooldown() const { return onCooldown_; }
    std::size_t queued() const { return enemyQ_.size() - queueHead_; }

private:
    void StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& result,
                                     Combat::ReactionType reaction, Player::PassiveCategory category,
                                     Player::SkillAction action);
    bool Excluded(const Combat::EnemyEntity* enemy) const;
    void DealDamageInArea(Engine::Vec3 center, float range, Combat::DamageParameters& param);
    void PlayChainQuakeVfx(Engine::Vec3 position, float range);
    static Engine::Routine StartChainQuake(Engine::Handle<ChainQuakeComponent> self, Engine::Handle<Combat::EnemyEntity> start);
    static Engine::Routine ChainQuakeResonance(Engine::Handle<ChainQuakeComponent> self, Combat::DamageParameters chained);
    static Engine::Routine StartCooldown(Engine::Handle<ChainQuakeComponent> self);

    Engine::Handle<Player::Character> character_;
    // The grade's parameters as designed; every hit works on a copy.
    Combat::DamageParameters quakeMainParam_;
    Abilities::ImpactEffectSO vfx_;
    bool hasVfx_ = false;
    float quakeRange_ = 0.f;
    float chainedQuakeRange_ = 0.f;
    float cooldown_ = 0.f;
    float currentCdTimer_ = 0.f;
    float chainedDmgMultiplier_ = 0.f;
    bool initialized_ = false;
    bool onCooldown_ = false;
    std::vector<Engine::Handle<Combat::EnemyEntity>> enemiesExcluded_;
    // A queue over a vector: the head walks forward, a trigger empties it.
    std::vector<Engine::Handle<Combat::EnemyEntity>> enemyQ_;
    std::size_t queueHead_ = 0;
    // Resonances still running. A cooldown that ends under a running chain forgets the excluded
    // enemies only when the chain ends: forgotten earlier, every enemy the chain strikes queues
    // again and a tight group quakes for ever.
    int resonating_ = 0;
    bool forgetWhenChainEnds_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives

#pragma once
// Thundershock on the player: static charge from steps, dodges and basic attacks, capped at the
// trigger; at full charge a hit of a skill, a basic attack or a summoning blessing releases a
// chain from the struck enemy along the room's living enemies in their order.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"
#include "passives/laser_shots.h"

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

class ThundershockPassive;

class ThundershockComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kLaterReach = 0.667f;

    void InitializeThundershockPassive(const ThundershockPassive& passive);
    // A skill or basic-attack hit, or a hit of a summoning blessing.
    static bool ActivationAction(Player::SkillAction action, Player::PassiveCategory category);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(statickStacks_); }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

    int charge() const { return statickStacks_; }
    bool full() const { return statickStacks_ >= statickStacksTrigger_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    void Charge(int gain);
    void StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                     Player::PassiveCategory category, Player::SkillAction action);
    void TriggerThundershock(Engine::Vec3 start);
    void DealDamage(Combat::EnemyEntity& enemy);

    Engine::Handle<Player::Character> character_;
    Engine::ObjectHandle readyVisual_;
    LaserShots lines_;
    Combat::DamageParameters damageParameters_;
    Combat::ConditionParameters shockParam_;
    std::vector<Engine::Handle<Combat::EnemyEntity>> targets_;
    int numberOfTargets_ = 0;
    float effectRange_ = 0.f;
    int statickStacksTrigger_ = 0;
    int statickStacksPerStep_ = 0;
    int statickStacksPerAttack_ = 0;
    int statickStacksPerDash_ = 0;
    int statickStacks_ = 0;
    bool listening_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives

#pragma once
// ConditionMark, tuned to one damage-over-time condition. A player hit on an enemy carrying
// enough stacks of it sets off: poison, a blast of ATK and max-HP share; bleed, a mark that
// sums the next hits and returns a share of them (and heals the player with part of that);
// decay, a fresh roll of decay conditions on every decay hit.
#include "combat/condition_parameters.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <map>
#include <set>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::SetEffects {

class GearSetConditionMark : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetConditionMark";
    static constexpr float kDamageDelay = 0.2f;

    Combat::ConditionType conditionType = Combat::ConditionType::Poison;
    int triggerStacks = 5;
    float cooldown = 5.f;
    float markDuration = 3.f;
    Combat::ConditionParameters decayCondi;
    float damageMultiplier = 100.f;   // percent
    float percentOfMaxHealth = 5.f;   // percent
    float healthRestore = 20.f;       // percent

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::string IdentifierOf(Combat::ConditionType type);
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
    // The kinds that name their condition: the data may list those instead.
    static std::shared_ptr<const Gear::GearSetAbility> ReadAs(const Engine::Json& data, Combat::ConditionType type);
};

class GearConditionMarkComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetConditionMark& asset);
    std::string PassiveIdentifier() const override { return GearSetConditionMark::IdentifierOf(conditionType_); }
    std::string GetDescription() override;
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, highestDamageDealt_, healthRestored_, 0}; }
    void LoadPassiveData(int value1, int value2, int value3, int value4) override {
        SetEffectComponent::LoadPassiveData(value1, value2, value3, value4);
        healthRestored_ = value3;
    }
    Combat::ConditionType ConditionType() const { return conditionType_; }
    int healthRestored() const { return healthRestored_; }

private:
    using EnemyHandle = Engine::Handle<Combat::EnemyEntity>;
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    void MarkedPoisonEffect(Combat::EnemyEntity& enemy);
    void MarkedBleedEffect(Combat::EnemyEntity& enemy, int amount);
    static Engine::Routine DealDamage(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy, Combat::DamageResult result);
    static Engine::Routine MarkDuration(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy);
    static Engine::Routine StartCooldown(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy);

    Combat::ConditionType conditionType_ = Combat::ConditionType::None;
    int triggerStacks_ = 0;
    float cooldown_ = 0.f;
    float duration_ = 0.f;
    float damageMultiplier_ = 0.f;
    float percentOfMaxHealth_ = 0.f;
    float healthRestore_ = 0.f;
    Combat::ConditionParameters decayCondi_;
    std::set<const Combat::EnemyEntity*> inCooldownSet_;
    std::set<const Combat::EnemyEntity*> duringMarkedDurationSet_;
    std::map<const Combat::EnemyEntity*, int> markedAccumulatedDamage_;
    int healthRestored_ = 0;
};

}  // namespace Duskreach::SetEffects

#pragma once
// BloodEnd: the last attack of a combo executes an enemy it leaves below a share of its
// maximum HP (a lower share for bosses) and heals the player by a share of the player's
// maximum HP. It has no slot of its own in the passive row.
#include "combat/enemy_tier.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::SetEffects {

class GearSetBloodEnd : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetBloodEnd";
    static constexpr const char* kIdentifier = "Blood End";
    static constexpr float kDelay = 0.1f;
    // Past the enemy's HP, so shields and reductions cannot save it.
    static constexpr int kOverkill = 100;

    float enemyHpThreshold = 20.f;  // percent
    float bossHpThreshold = 5.f;    // percent, for Tier0
    float hpPercentRegen = 5.f;     // percent of the player's maximum HP

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearBloodEndComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetBloodEnd& asset);
    std::string PassiveIdentifier() const override { return GearSetBloodEnd::kIdentifier; }
    std::string GetDescription() override;
    Gear::GearSetCounters GetPassiveData() const override { return {enemiesExecuted_, totalHeals_, 0, 0}; }
    void LoadPassiveData(int value1, int value2, int, int) override {
        enemiesExecuted_ = value1;
        totalHeals_ = value2;
    }
    // The HP share below which a last combo hit executes an enemy of the tier.
    float ThresholdFor(Enemies::EnemyTier tier) const;
    int enemiesExecuted() const { return enemiesExecuted_; }
    int totalHeals() const { return totalHeals_; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
                        Player::SkillAction action);
    void Execute(Combat::EnemyEntity& enemy, Combat::DamageType type);
    static Engine::Routine ExecuteEnemy(Engine::Handle<GearBloodEndComponent> self, Engine::Handle<Combat::EnemyEntity> enemy, Combat::DamageType type);

    float enemyThreshold_ = 0.f;  // fractions
    float bossThreshold_ = 0.f;
    float hpPercentRegen_ = 0.f;
    int enemiesExecuted_ = 0;
    int totalHeals_ = 0;
};

}  // namespace Duskreach::SetEffects

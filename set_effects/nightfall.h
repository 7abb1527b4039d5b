#pragma once
// Nightfall: the player's basic attacks mark an enemy they find at or below a share of its
// maximum HP; every later basic attack on a marked enemy is followed by a debuff and a strike.
// A mark dies with its enemy: a pooled enemy spawned again starts unmarked.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::SetEffects {

class GearSetNightfall : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetNightfall";
    static constexpr const char* kIdentifier = "Nightfall";
    static constexpr float kStrikeDelay = 0.25f;

    Combat::DamageParameters nightfallParam{.damageType = Combat::DamageType::Adaptive, .baseDamage = 25.f, .multiplier = 1.f};
    Combat::ConditionParameters blackSteelDebuff;
    float hpMarkTrigger = 50.f;  // percent of the enemy's maximum HP

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearNightfallComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetNightfall& asset);
    std::string PassiveIdentifier() const override { return GearSetNightfall::kIdentifier; }
    std::string GetDescription() override;
    bool IsMarked(const Combat::EnemyEntity& enemy) const;

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
                        Player::SkillAction action);
    void OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int);
    void DropDead();
    static Engine::Routine Strike(Engine::Handle<GearNightfallComponent> self, Engine::Handle<Combat::EnemyEntity> enemy);

    Combat::DamageParameters nightfallParam_;
    Combat::ConditionParameters blackSteelDebuff_;
    float hpMarkTrigger_ = 0.f;  // fraction
    std::vector<Engine::Handle<Combat::EnemyEntity>> marked_;
};

}  // namespace Duskreach::SetEffects

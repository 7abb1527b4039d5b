#pragma once
// FlameBarrage: every critical hit on a living enemy, whatever its source, sends a fireball from
// one of two fire points beside the player. It homes on the enemy and deals burn damage from
// the player's ATK and the enemy's current HP, then sets it burning. Being burn damage and not
// critical, the fireball never sends another.
#include "engine/core/handle.h"
#include "engine/core/math.h"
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

class GearSetFlameBarrage : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetFlameBarrage";
    static constexpr const char* kIdentifier = "Flame Barrage";
    static constexpr float kSpeed = 16.f;
    // The fire points stand this far to each side of the player's aim.
    static constexpr float kFirePointOffset = 0.5f;

    float damageMultiplier = 40.f;  // percent of ATK
    float critDamageBonus = 50.f;   // percent points
    float burnDuration = 2.f;
    float percentOfHp = 1.f;        // percent of the enemy's current HP

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearFlameBarrageComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetFlameBarrage& asset);
    std::string PassiveIdentifier() const override { return GearSetFlameBarrage::kIdentifier; }
    std::string GetDescription() override;
    int inFlight() const { return inFlight_; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    static Engine::Routine BarrageMotion(Engine::Handle<GearFlameBarrageComponent> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                         Combat::DamageResult result);

    float damageMultiplier_ = 0.f;
    float critDamageBonus_ = 0.f;
    float percentOfHp_ = 0.f;
    float burnDuration_ = 0.f;
    int inFlight_ = 0;
};

}  // namespace Duskreach::SetEffects

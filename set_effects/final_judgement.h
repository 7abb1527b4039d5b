#pragma once
// FinalJudgement: hits of the EtherealSwords blessing brand enemies a level at a time; casting
// skill A, B or C throws a volley of judgement swords through the most branded enemy in range,
// each sword harder on branded enemies. A defeated enemy's brand falls back to level 0.
#include "combat/damage_parameters.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
struct DamageResult;
class EnemyEntity;
}  // namespace Duskreach::Combat

namespace Duskreach::SetEffects {

class GearSetFinalJudgement : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetFinalJudgement";
    static constexpr const char* kIdentifier = "Final Judgement";
    static constexpr float kSwordGap = 0.25f;
    // How close a sword passes to strike an enemy.
    static constexpr float kSwordReach = 0.5f;

    Combat::DamageParameters judgementParameters{.damageType = Combat::DamageType::Adaptive, .baseDamage = 20.f, .multiplier = 0.6f};
    float cooldown = 6.f;
    float extraDamageBonus = 10.f;  // percent points per mark level
    float speed = 14.f;
    int swordCount = 3;
    float targetRange = 6.f;
    // The looks of the mark levels; level 0 is a cleared mark.
    int markSymbols = 4;
    float travelRange = 4.f;
    float angleAperture = 60.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearFinalJudgmentComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetFinalJudgement& asset);
    std::string PassiveIdentifier() const override { return GearSetFinalJudgement::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }

    int MarkLevel(const Combat::EnemyEntity* enemy) const;
    // The enemy a volley would be thrown at now; none when nobody is in range.
    Combat::EnemyEntity* AcquireTarget() const;

private:
    struct Mark {
        Engine::Handle<Combat::EnemyEntity> enemy;
        int level = 0;
    };
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    void OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy);
    void OnPerformSkill(Player::SkillAction action, Engine::Vec3 direction, int index);
    static Engine::Routine ConjureSwords(Engine::Handle<GearFinalJudgmentComponent> self, Engine::Vec3 target);
    static Engine::Routine Sword(Engine::Handle<GearFinalJudgmentComponent> self, Engine::Vec3 from, Engine::Vec3 to);
    static Engine::Routine StartCooldown(Engine::Handle<GearFinalJudgmentComponent> self);

    Combat::DamageParameters judgementParameters_;
    float cooldown_ = 0.f;
    float extraDamageBonus_ = 0.f;
    float speed_ = 0.f;
    int swordCount_ = 0;
    float range_ = 0.f;
    int etherealMarks_ = 0;
    float travelRange_ = 0.f;
    float angleAperture_ = 0.f;
    std::vector<Mark> markedEnemies_;
    bool onCooldown_ = false;
    float currentCdTimer_ = 0.f;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects

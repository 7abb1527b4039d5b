#pragma once
// The mage's arcane tempo: basic attacks that land shorten skill A's cooldown and give mana back;
// skill A and the combo's last hit put arcane marks on the enemy. Its parameters are also those
// of the marks' detonation.
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <string_view>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ArcaneTempoHandler : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr std::string_view increaseRefundAmount = "ArcaneTempo_IncreaseRefundAmount";
    static constexpr std::string_view increaseMpRefundAmount = "ArcaneTempo_IncreaseMpRefundAmount";
    static constexpr std::string_view increaseDamageParameters = "ArcaneTempo_IncreaseDamageParameters";
    static constexpr std::string_view addArcaneMark = "AddArcaneMark";
    static constexpr std::string_view triggerArcaneMarks = "TriggerArcaneMarks";
    static constexpr std::string_view glyphQuickFlow = "Mage_QuickFlow";

    // Designer fields of the template.
    float refundAmountIncrement = 0.1f;
    float refundMpAmountIncrement = 1.f;
    Combat::DamageParameters damageParametersIncrement;
    float quickFlowCdReduction = 1.f;

    void InitializePassiveComponent() override;
    void InitializePassiveAbility(float refundAmount, float refundMpAmount, const Combat::DamageParameters& damageParameters);
    const Combat::DamageParameters& GetDamageParameters() const { return damageParameters_; }
    float GetPassiveDisplayable() const override { return 1.f; }
    float GetPassiveDisplayablePercent() const override { return 1.f; }
    std::string GetDescription() override;

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction action);
    void OnGameEvent(std::string_view name);
    void Refund();

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters damageParameters_;
    float refundAmount_ = 0.f;
    float mpRefundAmount_ = 0.f;
    bool glyphQuickFlowActive_ = false;
    bool listening_ = false;
};

}  // namespace Duskreach::Passives

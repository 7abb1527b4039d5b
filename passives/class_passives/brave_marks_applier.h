#pragma once
// The warrior's brave marks on the player's side: skill A, B and the combo's last hit mark the
// struck enemy, skill C detonates its marks into one rising hit per mark. Skill modifications and
// glyphs raise the upgrades as game events.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Abilities {
class DamageSkillData;
}
namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

// The step each upgrade event adds (the designer fields of the component's template).
struct BraveMarksUpgrades {
    float critChanceBoost = 0.f;   // percent points
    float critDamageBoost = 0.f;   // percent points
    int baseDamageBoost = 0;
    float additionalDamageBonusPerMark = 0.f;
    float lifeStealPercentage = 0.f;  // percent
    float cooldownRefund = 0.f;       // seconds
};
void from_json(const Engine::Json& json, BraveMarksUpgrades& upgrades);

class BraveMarksApplier : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr std::string_view braveMarksModCrits = "BraveMarks_Mod_Crits";
    static constexpr std::string_view braveMarksModBaseDamage = "BraveMarks_Mod_BaseDamage";
    static constexpr std::string_view braveMarksModLifeSteal = "BraveMarks_Mod_LifeSteal";
    static constexpr std::string_view braveMarksModCdRefund = "BraveMarks_Mod_CdRefund";
    static constexpr std::string_view braveMarksModBonusDamage = "BraveMarks_Mod_BonusDamage";
    static constexpr std::string_view braveMarksUpgradeEvent = "BraveMarks_UpgradeEvent";

    BraveMarksUpgrades upgrades;

    void InitializePassiveComponent() override;
    // damageBonusPerMark as a fraction.
    void InitializePassiveAbility(const Combat::DamageParameters& damageParameters, float markDuration, float damageTickPeriod,
                                  float damageBonusPerMark, std::shared_ptr<const Abilities::ImpactEffectSO> detonationVfx);
    float GetPassiveDisplayable() const override { return 1.f; }
    float GetPassiveDisplayablePercent() const override { return 1.f; }
    std::string GetDescription() override;

    // The k-th detonation hit's parameters (k from 1).
    Combat::DamageParameters HandleDetonationParameters(int k) const;

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction action);
    void OnGameEvent(std::string_view name);
    void OnDamageUpgradeEvent(const std::string& identifier, const Abilities::DamageSkillData* data);
    void HandleModificationEvents(const Combat::DamageResult& result);
    static Engine::Routine DealBraveMarkDamageRoutine(Engine::Handle<BraveMarksApplier> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                                      int marks, float damageTickPeriod);

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters detonationParameters_;
    std::shared_ptr<const Abilities::ImpactEffectSO> detonationVfx_;
    float markDuration_ = 0.f;
    float damageTickPeriod_ = 0.f;
    float damageBonusPerMark_ = 0.f;
    float critBoostChance_ = 0.f;
    float critBoostDamage_ = 0.f;
    float additionalDamageBonusPerMark_ = 0.f;
    float lifeStealPercentage_ = 0.f;
    float cooldownToRefund_ = 0.f;
    int baseDamageBoost_ = 0;
    bool listening_ = false;
};

}  // namespace Duskreach::Passives

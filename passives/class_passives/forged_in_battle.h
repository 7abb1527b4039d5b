#pragma once
// The berserker's forged in battle: missing hit points become attack, and once unlocked a skill A
// hit on a bleeding enemy bursts every bleed stack into a hit of its own. Its HUD slot shows the
// whole percent of HP missing, only while some is.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <string_view>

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

class PassiveAbility;

class ForgedInBattle : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr std::string_view bloodburst = "Berserker_SkillA_Bloodburst";
    static constexpr std::string_view doubleAtk = "ForgeInBattle_DoubleAtk";

    // Designer fields of the template.
    Engine::ObjectHandle vfxPrefab;
    float hpPercentForVfx = 0.5f;
    float bloodburstInitialDelay = 0.2f;
    float bloodburstInstanceDelay = 0.1f;
    Combat::DamageParameters bloodburstParam;
    std::shared_ptr<const Abilities::ImpactEffectSO> bloodburstVfx;

    // Only in the run: the town never grants attack.
    void InitializePassive(const PassiveAbility& passive, float atkPerHpPercentLoss);
    void InitializePassiveComponent() override;
    float GetPassiveDisplayable() const override { return currentHpLost_; }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

    float grantedAtk() const { return previousAtkBoost_; }
    bool slotted() const { return passiveSlotted_; }

private:
    void OnHpChanged(float hpFraction, int currentHp);
    void OnGameEvent(std::string_view name);
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction action);
    void RefreshAtk(float hpFraction, int currentHp);
    static Engine::Routine Bloodburst(Engine::Handle<ForgedInBattle> self, Engine::Handle<Combat::EnemyEntity> enemy, int stacks);

    Engine::Handle<Player::Character> character_;
    const PassiveAbility* passiveAbility_ = nullptr;
    float atkPerHpPercentLoss_ = 0.f;
    float currentHpLost_ = 0.f;
    float previousAtkBoost_ = 0.f;
    bool passiveSlotted_ = false;
    bool bloodburstActive_ = false;
    bool listening_ = false;
};

}  // namespace Duskreach::Passives

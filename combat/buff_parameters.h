#pragma once
// A buff given to the player character: timed stat boosts, a timed cut of skill cooldowns or
// mana costs, an instant cooldown refund, a timed shield, and move-speed, attack-speed and
// life-steal boosts, each switched on by its own flag. It acts only through events; the stat
// sheet, health, the character and its skill book carry the changes out.
//
// The timed parts are taken back when their time is up, also when the character died
// meanwhile (a revived character would otherwise keep them for the run); a shield takes back
// only what is left of its own points.
#include "combat/stat_change.h"
#include "engine/save/json.h"
#include "foundation/shared/skill_action.h"

#include <string>
#include <vector>

namespace Duskreach::Combat {

class PlayerEntity;

class BuffParameters {
public:
    bool hasBuffEffect = false;
    std::vector<StatBoost> statBoosts;
    bool hasCooldownReduction = false;
    float cooldownReductionValue = 0.f;
    bool hasRefundCooldown = false;
    float cooldownRefundValue = 0.f;
    bool hasMpCostReduction = false;
    float mpCostReductionValue = 0.f;
    Player::SkillAction skill = Player::SkillAction::None;
    float buffDuration = 0.f;
    bool stackableDuration = true;
    bool hasShieldEffect = false;
    int shieldFlatValue = 0;
    float percentOfHealthShield = 0.f;
    float shieldDuration = 0.f;
    bool hasMovementSpeedEffect = false;
    float movementSpeedBoost = 0.f;
    float movementSpeedDuration = 0.f;
    bool hasAttackSpeedEffect = false;
    float attackSpeedBoost = 0.f;
    float attackSpeedDuration = 0.f;
    bool hasLifestealEffect = false;
    bool isElementalVamp = false;
    float lifestealValue = 0.f;
    float lifestealDuration = 0.f;

    void ActivateEffects(PlayerEntity* character) const;
    BuffParameters Clone() const { return *this; }
    // Folds the merger into this bundle; none leaves it as it is.
    BuffParameters& MergeBuffs(const BuffParameters* merger);
    float GetBuffDuration() const { return buffDuration; }
    std::string GetDescription() const;
    // round(percentOfHealthShield x maxHealth / 100) + shieldFlatValue, ties to even.
    int ShieldPoints(int maxHealth) const;
};

DUSKREACH_RECORD(BuffParameters, hasBuffEffect, statBoosts, hasCooldownReduction, cooldownReductionValue, hasRefundCooldown,
                 cooldownRefundValue, hasMpCostReduction, mpCostReductionValue, skill, buffDuration, stackableDuration,
                 hasShieldEffect, shieldFlatValue, percentOfHealthShield, shieldDuration, hasMovementSpeedEffect,
                 movementSpeedBoost, movementSpeedDuration, hasAttackSpeedEffect, attackSpeedBoost, attackSpeedDuration,
                 hasLifestealEffect, isElementalVamp, lifestealValue, lifestealDuration)

}  // namespace Duskreach::Combat

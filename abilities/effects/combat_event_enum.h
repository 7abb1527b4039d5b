#pragma once
// The hub events an ability step can name.
namespace Duskreach::Combat {

enum class CombatEventEnum : int {
    OnTakeDamage = 0,
    OnHeal = 1,
    OnDestroy = 2,
    OnAutoAttack = 3,
    OnPerformSkill = 4,
    OnShieldRaised = 5,
    OnEnemyAction = 6,
    OnEnemyActionPerformed = 7,
    OnEnemyActionDurationEnded = 8,
};

}  // namespace Duskreach::Combat

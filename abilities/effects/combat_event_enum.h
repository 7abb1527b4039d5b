/*
 * Numbers the combat events from 0 without gaps and lists their names in the same order, so the
 * two must change together.
 */
#pragma once
// The hub events an ability step can name.
#include "engine/core/enum_names.h"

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

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::CombatEventEnum> {
    // Position is the only link to the enum: OnShieldRaised is 5 and names[5] is its name.
    static constexpr std::string_view names[] = {"OnTakeDamage", "OnHeal", "OnDestroy", "OnAutoAttack",
                                                 "OnPerformSkill", "OnShieldRaised", "OnEnemyAction",
                                                 "OnEnemyActionPerformed", "OnEnemyActionDurationEnded"};
};
}  // namespace Duskreach::Engine

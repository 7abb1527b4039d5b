#pragma once
// An enemy in its combat state waits for its move to report the action performed
// (OnEnemyActionPerformed): the ability's own flag, or a step that reports it itself (the
// lunge). A designer move that never reports would leave the enemy standing in combat for
// ever, so moves are checked as their data loads: one that cannot report is logged by name and
// run on a copy that reports when its effects complete.
#include "abilities/ability.h"

#include <memory>
#include <string_view>

namespace Duskreach::Enemies {

bool ReportsActionPerformed(const Abilities::Ability& ability);

// The ability itself when it reports; otherwise the error names it (and where it was found) and
// a reporting copy comes back. None stays none.
std::shared_ptr<const Abilities::Ability> EnsureActionPerformed(std::shared_ptr<const Abilities::Ability> ability,
                                                                std::string_view where);

}  // namespace Duskreach::Enemies

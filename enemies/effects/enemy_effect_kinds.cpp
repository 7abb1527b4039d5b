/*
 * Runs the three registration groups on the first call and returns at once on later ones; the flag
 * is set before the groups run, so a nested call would return too.
 */
#include "enemies/effects/enemy_effect_kinds.h"

#include "enemies/contact/contact_effect_kinds.h"
#include "enemies/effects/attack_effect_kinds.h"
#include "enemies/effects/move_effect_kinds.h"

namespace Duskreach::Enemies::Effects {

void RegisterEnemyEffectKinds() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // One line per group of enemy effects.
    Contact::RegisterContactEffectKinds();
    RegisterAttackEffectKinds();
    RegisterMoveEffectKinds();
}

}  // namespace Duskreach::Enemies::Effects

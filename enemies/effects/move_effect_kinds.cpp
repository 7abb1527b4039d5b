/*
 * Registers makers for the area, self, ally, summoning and action effects with the ability
 * factory. Kind turns an effect type into a maker stored under a text key, and
 * RegisterMoveEffectKinds runs it once per type. It has no guard of its own against being run
 * twice; RegisterEnemyEffectKinds provides that.
 */
#include "enemies/effects/move_effect_kinds.h"

#include "abilities/ability_factory.h"
#include "enemies/apply_reflection_shield_effect.h"
#include "enemies/effects/add_enemy_action_effect.h"
#include "enemies/effects/add_enemy_passive_effect.h"
#include "enemies/effects/add_jump_dislocate_effect.h"
#include "enemies/effects/add_movement_effect.h"
#include "enemies/effects/add_path_finding_effect.h"
#include "enemies/effects/apply_aoe_buff_effect.h"
#include "enemies/effects/apply_aoe_healing_effect.h"
#include "enemies/effects/apply_aoe_shield_effect.h"
#include "enemies/effects/apply_barrage_effect.h"
#include "enemies/effects/apply_healing_effect.h"
#include "enemies/effects/apply_lifeline_effect.h"
#include "enemies/effects/apply_multi_aoe_effect.h"
#include "enemies/effects/apply_round_wave_aoe_effect.h"
#include "enemies/effects/apply_self_buff_effect.h"
#include "enemies/effects/apply_stacks_detonation_effect.h"
#include "enemies/effects/apply_summoning_effect.h"
#include "enemies/effects/apply_untargetable_effect.h"
#include "enemies/effects/self_destruct_effect.h"
#include "enemies/effects/spawn_totem_effect.h"

namespace Duskreach::Enemies::Effects {
namespace {

// The key is given by hand and not derived from T, so renaming a class leaves its key unchanged,
// and a key paired with the wrong type still compiles. T must be default constructible and
// convertible, as a shared pointer, to what the factory stores.
template <class T>
void Kind(const char* name) {
    Abilities::AbilityFactory::RegisterAbilityEffect(name, [] { return std::make_shared<T>(); });
}

}  // namespace

// The calls do not depend on one another, so the grouping is for reading only. A new effect needs
// its header included above and a line here, or the factory gets no maker for it from this group.
void RegisterMoveEffectKinds() {
    // Area strikes.
    Kind<ApplyBarrageEffect>("ApplyBarrageEffect");
    Kind<ApplyMultiAoeEffect>("ApplyMultiAoeEffect");
    Kind<ApplyRoundWaveAoeEffect>("ApplyRoundWaveAoeEffect");
    Kind<ApplyStacksDetonationEffect>("ApplyStacksDetonationEffect");
    // On the enemy itself.
    Kind<ApplySelfBuffEffect>("ApplySelfBuffEffect");
    Kind<ApplyHealingEffect>("ApplyHealingEffect");
    Kind<ApplyLifelineEffect>("ApplyLifelineEffect");
    Kind<ApplyReflectionShieldEffect>("ApplyReflectionShieldEffect");
    Kind<ApplyUntargatableEffect>("ApplyUntargatableEffect");
    Kind<SelfDestructEffect>("SelfDestructEffect");
    // On its allies.
    Kind<ApplyAoeBuffEffect>("ApplyAoeBuffEffect");
    Kind<ApplyAoeHealingEffect>("ApplyAoeHealingEffect");
    Kind<ApplyAoeShieldEffect>("ApplyAoeShieldEffect");
    // New fighters.
    Kind<ApplySummoningEffect>("ApplySummoningEffect");
    Kind<SpawnTotemEffect>("SpawnTotemEffect");
    // Actions.
    Kind<AddEnemyActionEffect>("AddEnemyActionEffect");
    Kind<AddEnemyPassiveEffect>("AddEnemyPassiveEffect");
    Kind<AddJumpDislocateEffect>("AddJumpDislocateEffect");
    Kind<AddMovementEffect>("AddMovementEffect");
    Kind<AddPathFindingEffect>("AddPathFindingEffect");
}

}  // namespace Duskreach::Enemies::Effects

/*
 * Fills the ability factory with makers for the aiming and shooting effects, each stored under a
 * text key that a later lookup can turn into a new effect object. RegisterAttackEffectKinds pairs
 * a key with a type, and Add wraps the type in a maker. RegisterEnemyEffectKinds calls it together
 * with the other groups.
 */
#include "enemies/effects/attack_effect_kinds.h"

#include "abilities/ability_factory.h"
#include "enemies/effects/add_projectile_spread_effect.h"
#include "enemies/effects/add_spell_rotation_effect.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/effects/add_zap_shot_effect.h"
#include "enemies/effects/apply_direction_projectile_effect.h"
#include "enemies/effects/apply_energy_ray_effect.h"
#include "enemies/effects/apply_rapid_fire_effect.h"
#include "enemies/effects/apply_target_aoe_damage.h"
#include "enemies/effects/perform_ranged_attack_effect.h"

namespace Duskreach::Enemies::Effects {

namespace {

// T needs a default constructor, because the maker passes no arguments. Each call of the maker
// builds a separate object, so fields read into one effect do not leak into another of the same
// kind.
template <class T>
void Add(const char* kind) {
    Abilities::AbilityFactory::RegisterAbilityEffect(kind, [] { return std::make_shared<T>(); });
}

}  // namespace

void RegisterAttackEffectKinds() {
    Add<AddTargetingEffect>("AddTargetingEffect");
    Add<AddZapShotEffect>("AddZapShotEffect");
    Add<ApplyRapidFireEffect>("ApplyRapidFireEffect");
    Add<ApplyTargetAoeDamage>("ApplyTargetAoeDamage");
    Add<AddProjectileSpreadEffect>("AddProjectileSpreadEffect");
    Add<ApplyDirectionProjectileEffect>("ApplyDirectionProjectileEffect");
    Add<ApplyEnergyRayEffect>("ApplyEnergyRayEffect");
    Add<PerformRangedAttackEffect>("PerformRangedAttackEffect");
    Add<AddSpellRotationEffect>("AddSpellRotationEffect");
}

}  // namespace Duskreach::Enemies::Effects

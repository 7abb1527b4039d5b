#pragma once
// One hit and the one place it lands. Every hit of the damage model (a hitbox touching a
// hurtbox, an effect striking a collider, a skill striking a known enemy) is a Hit resolved by
// ResolveHit against a HitTarget:
//   1. the target must be a living entity with stats and health, and not the dealer itself;
//   2. the hit's element is applied to the target's element handler, which may set off a
//      reaction (counted in the reaction chain for a hitbox hit by the player);
//   3. the record for this target: a copy, made reagent damage when the reaction asks for it;
//   4. the damage formula against the target's stats, and the result to its health;
//   5. the impact effect at the target's aim point;
//   6. for a hit by the player: the action chain, the enemy-damaged report (an enemy target),
//      the points, and for a hitbox the target's reaction feedback.
#include "combat/damage_parameters.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class Element;
class ElementHandler;
class EnemyEntity;
class EntityStats;
class Health;
class Reaction;

struct Hit {
    EntityStats* dealer = nullptr;
    // Never changed: each target gets its own copy.
    const DamageParameters* parameters = nullptr;
    const Element* element = nullptr;
    // Reported when the hit sets off no reaction.
    ReactionType reactionType = ReactionType::None;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    Player::SkillAction skillAction = Player::SkillAction::None;
    const Abilities::ImpactEffectSO* impactEffect = nullptr;
    // A hitbox's own hit: its reactions count in the chain, a reagent conversion keeps the
    // record's physical or magical bonus, and the target gets the reaction feedback.
    bool hitbox = false;
};

struct HitTarget {
    EntityStats* taker = nullptr;
    Health* health = nullptr;
    // Looked up on the taker when none is given.
    ElementHandler* elements = nullptr;
    // Looked up on the health's object when none is given.
    EnemyEntity* enemy = nullptr;

    // The entity behind a collider: on its object, or for a ground hurtbox on it or its nearest
    // ancestor. Empty when it lacks stats or health.
    static HitTarget Behind(const Engine::Collider& other, bool groundHitbox);
    // The same into two parts, for the callers that only need them; true when the entity lives.
    static bool Find(const Engine::Collider& other, bool groundHitbox, EntityStats*& taker, Health*& health);
    // A known enemy, through the parts it caches.
    static HitTarget Of(EnemyEntity& enemy);
    bool Alive() const;
};

struct HitOutcome {
    bool landed = false;
    DamageResult result;
    const Reaction* reaction = nullptr;
    // Whether an enemy-damaged report went out, and with which reaction type.
    bool enemyReported = false;
    ReactionType reported = ReactionType::None;
};

HitOutcome ResolveHit(const Hit& hit, const HitTarget& target);

}  // namespace Duskreach::Combat

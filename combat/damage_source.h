#pragma once
// The hitbox through which attacks deal damage: a trigger area on a swing, projectile, area
// effect or reaction blast. When it touches an entity's hurtbox it applies its element,
// resolves the hit with the damage formula, applies it to the target's health, reports the hit
// when the player dealt it, and rolls its conditions. The static calls do the same without a
// hitbox, against a collider or a known enemy. Every one of them is a Hit resolved by ResolveHit
// (combat/hit.h).
//
// A single-target hitbox is armed by SetDamageData and disarmed by its first hit; an area one
// stays armed. The hitbox keeps its own copy of the damage record, so that no hit changes
// designer data, and every hit works on a further copy.
#include "combat/damage_parameters.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class CombatEvents;
class EnemyEntity;
class ConditionParameters;
class Element;
class EntityStats;
class Health;
class Reaction;
struct HitboxArming;

class DamageSource : public Engine::Component {
public:
    using PassiveCategory = Player::PassiveCategory;
    using SkillAction = Player::SkillAction;

    // Designer settings.
    bool respondToCombatEvents = false;
    bool collideGroundHitbox = false;

    // Set-up, directly or through the entity's hub.
    void SetDamageData(EntityStats* damageDealer, const DamageParameters& damageParameters, bool isAoE);
    void SetElement(const Element* element) { element_ = element; }
    void SetImpactEffect(const Abilities::ImpactEffectSO* impactEffect) { impactEffect_ = impactEffect; }
    // Merged into the conditions already set. The hitbox holds its bundle for as long as it
    // keeps it, whatever becomes of the giver's.
    void SetConditionParameters(std::shared_ptr<const ConditionParameters> conditions);
    void SetReactionType(ReactionType reaction) { reactionType_ = reaction; }
    void SetPassiveCategory(PassiveCategory passiveCategory) { passiveCategory_ = passiveCategory; }
    void SetSkillAction(SkillAction skillAction) { skillAction_ = skillAction; }
    // Element, conditions and impact effect gone, categories None; dealer and record stay.
    void ResetDamageEffects();
    // A whole melee step: the data, then its skill action, element, impact effect and conditions.
    void Arm(const HitboxArming& arming);
    void ResetDamageCategorization();

    EntityStats* damageDealer() const { return damageDealer_.get(); }
    const DamageParameters& damageParameters() const { return damageParameters_; }
    const Element* element() const { return element_; }
    const ConditionParameters* conditionParameters() const { return conditions_.get(); }
    ReactionType reactionType() const { return reactionType_; }
    SkillAction skillAction() const { return skillAction_; }
    PassiveCategory passiveCategory() const { return passiveCategory_; }
    bool isColliding() const { return isColliding_; }
    bool aoe() const { return aoe_; }

    // The struck entity's stat sheet and health: on the collider's object, or for a ground
    // hurtbox on it or its nearest ancestor. False when either is missing or it is dead.
    static bool CheckDamageable(const Engine::Collider& other, bool groundHitboxCollision, EntityStats*& damageTaker,
                                Health*& health);
    // Damage to whatever entity owns a collider.
    static void DealDamage(const Engine::Collider& other, EntityStats* damageDealer,
                           const DamageParameters& damageParameters, const Element* element, bool groundHitboxCollision,
                           PassiveCategory cat = PassiveCategory::None, SkillAction action = SkillAction::None);
    // Damage to a known enemy, reported with the given categories (None when not given).
    static void DealDamage(const DamageParameters& damageParameters, EntityStats* caster, EnemyEntity* enemy,
                           const Element* element, PassiveCategory cat = PassiveCategory::None,
                           SkillAction action = SkillAction::None);

    // The hit's record: a copy, turned into reagent damage when the reaction asks for it. With
    // carryOver, the physical or magical bonus of the record moves into the reagent bonus.
    static DamageParameters HandleParameters(const DamageParameters& parameters, const Reaction* reaction,
                                             const EntityStats* dealer, const EntityStats* taker, bool carryOver);

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The hitbox's own hit.
    void DealDamage(const Engine::Collider& other);
    void Subscribe();

    void HandleSetDamageData(EntityStats* dealer, const DamageParameters& parameters, bool isAoe) {
        SetDamageData(dealer, parameters, isAoe);
    }
    void HandleSetElement(const Element* element) { SetElement(element); }
    void HandleSetConditions(std::shared_ptr<const ConditionParameters> conditions) { SetConditionParameters(std::move(conditions)); }
    void HandleSetReactionType(ReactionType type) { SetReactionType(type); }
    void HandleSetPassiveCategory(PassiveCategory category) { SetPassiveCategory(category); }
    void HandleSetSkillAction(SkillAction action) { SetSkillAction(action); }
    void HandleSetImpactEffect(const Abilities::ImpactEffectSO* effect) { SetImpactEffect(effect); }
    void HandleResetDamageEffects() { ResetDamageEffects(); }
    void HandleArm(const HitboxArming& arming) { Arm(arming); }

    Engine::Handle<CombatEvents> combatEvents_;
    Engine::Handle<EntityStats> damageDealer_;
    DamageParameters damageParameters_;
    const Abilities::ImpactEffectSO* impactEffect_ = nullptr;
    const Element* element_ = nullptr;
    std::shared_ptr<const ConditionParameters> conditions_;
    ReactionType reactionType_ = ReactionType::None;
    SkillAction skillAction_ = SkillAction::None;
    PassiveCategory passiveCategory_ = PassiveCategory::None;
    bool isColliding_ = false;
    bool aoe_ = false;
};

}  // namespace Duskreach::Combat

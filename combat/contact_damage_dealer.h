#pragma once
// Damage by touch: an enemy's body, a burning aura, a poison cloud, a reaction's storm, a
// skill's lingering area. When a damageable entity's trigger enters or stays in the area, the
// dealer rolls its element, applies its conditions and deals its damage, then goes on cooldown
// for that entity only, in the entity's ContactDamageReceiver ledger.
#include "combat/contact_dealer.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class ConditionParameters;
class Element;
class EntityStats;

class ContactDamageDealer : public Engine::Component, public IContactDealer {
public:
    using PassiveCategory = Player::PassiveCategory;
    using SkillAction = Player::SkillAction;

    // Designer settings.
    // Part of an entity's body: takes its dealer and damage from the entity when enabled.
    bool isEntity = false;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    // Touches only colliders tagged "GroundHitbox", and finds stats and health on their parents.
    bool collideGroundHitbox = false;
    bool dealsDamage = true;
    float contactCooldown = 1.f;
    DamageParameters entityDamageParameters;
    ElementType elementType = ElementType::None;
    float chanceToApplyElement = 0.f;  // percent
    const ConditionParameters* conditionParameters = nullptr;

    void InitializeContactDamageDealer(EntityStats* damageDealer, const DamageParameters& damageParameters,
                                       SkillAction skillAction, PassiveCategory passiveCategory, ReactionType reactionType,
                                       float chanceToActionStack);
    // Nothing changes without an element (or without conditions).
    void SetElement(const Element* elementOnContact, float chanceToApply, bool dealsDamage);
    void SetConditionOnContact(const ConditionParameters* conditions, bool dealsDamage);
    // A reaction's dealer keeps its reaction type through resets.
    void SetReaction(ReactionType reactionType);
    void SetImpactEffectOnContact(const Abilities::ImpactEffectSO* impactEffect) { impactEffect_ = impactEffect; }
    void SetContactCooldown(float seconds) { contactCooldown = seconds; }
    void SetContactLayerMask(Engine::LayerMask mask) { layerMask = mask; }
    void SetCollideGroundHitbox(bool flag) { collideGroundHitbox = flag; }
    void ResetEnemyDamagedParameters();

    Engine::Object* GetDealer() override { return &object(); }

    EntityStats* damageDealer() const { return damageDealer_.get(); }
    const DamageParameters& contactDamageParameters() const { return contactDamageParameters_; }
    const Element* elementOnContact() const { return elementOnContact_; }
    float chanceToApply() const { return chanceToApply_; }
    ReactionType reactionType() const { return reactionType_; }
    SkillAction skillAction() const { return skillAction_; }
    PassiveCategory passiveCategory() const { return passiveCategory_; }
    bool isReaction() const { return isReaction_; }

    void OnTriggerEnter(Engine::Collider& other) override { HandleContact(other); }
    void OnTriggerStay(Engine::Collider& other) override { HandleContact(other); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleContact(const Engine::Collider& other);

    Engine::Handle<EntityStats> damageDealer_;
    DamageParameters contactDamageParameters_;
    const Element* elementOnContact_ = nullptr;
    const Abilities::ImpactEffectSO* impactEffect_ = nullptr;
    SkillAction skillAction_ = SkillAction::None;
    PassiveCategory passiveCategory_ = PassiveCategory::None;
    ReactionType reactionType_ = ReactionType::None;
    float chanceToApply_ = 0.f;        // fraction, against a draw in [0, 1]
    float chanceToActionStack_ = 0.f;  // fraction
    Engine::RoutineHandle preventSleepModeCoroutine_;
    bool isReaction_ = false;
};

}  // namespace Duskreach::Combat

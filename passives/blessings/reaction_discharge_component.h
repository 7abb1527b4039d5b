/*
 * Declares a component whose state is one charge, two stage flags and a rest timer, shared by an
 * event handler and three routines. The routines are static and take a handle instead of relying
 * on this, so that after each wait they can tell whether the component still exists. The grade's
 * numbers are copied into members, so the component does not need the passive object afterwards.
 */
#pragma once
// ReactionDischarge on the player: stores the charge from every reagent or reaction hit, readies
// when full and counts the enemies close by; the discharge is a field that grows from the player
// and strikes each enemy its edge reaches once.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ReactionDischargePassive;

class ReactionDischargeComponent : public Engine::Component, public IPassiveDisplayable {
public:
    void InitialiseReactionDischargePassive(const ReactionDischargePassive& passive);

    // Nothing to do here: the setup needs a grade's numbers and is done in
    // InitialiseReactionDischargePassive.
    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(currentDamageStored_); }
    // The share of the rest still to run, not of the charge: 6 s left of 8 gives 0.75, and 0 means
    // no rest is running.
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCooldownTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    int charge() const { return currentDamageStored_; }
    bool fieldReady() const { return fieldReady_; }
    bool onCooldown() const { return onCooldown_; }

protected:
    void OnDisable() override { searchRoutine_.Kill(); }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& result, Combat::ReactionType reaction,
                        Player::PassiveCategory category, Player::SkillAction action);
    void ActivateReactionDischarge();
    static Engine::Routine CountRoutine(Engine::Handle<ReactionDischargeComponent> self);
    // The damage is passed by value, so a grade change during the burst does not alter its hits.
    static Engine::Routine FieldRoutine(Engine::Handle<ReactionDischargeComponent> self, Combat::DamageParameters copy);
    static Engine::Routine StartCooldown(Engine::Handle<ReactionDischargeComponent> self);

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters dischargeParam_;
    Foundation::SoundEffectSO activationSfx_;
    Abilities::ImpactEffectSO impactEffect_;
    bool hasImpact_ = false;
    // The search range squared, 9 for a range of 3.
    float rangeSqr_ = 0.f;
    // Both the charge needed and the cap on what is stored.
    int damageThreshold_ = 0;
    float cooldown_ = 0.f;
    int enemiesNearby_ = 0;
    float damageChargeMultiplier_ = 0.f;
    float searchInterval_ = 0.25f;
    float initialScale_ = 0.f;
    float endScale_ = 0.f;
    float tweenScaleDuration_ = 0.f;
    float tweenDuration_ = 0.f;
    int currentDamageStored_ = 0;
    bool fieldReady_ = false;
    bool onCooldown_ = false;
    // Set once by the first initialisation and not cleared, which keeps the subscription single.
    bool listening_ = false;
    float currentCooldownTimer_ = 0.f;
    Engine::RoutineHandle searchRoutine_;
    Engine::ObjectHandle dischargeField_;
    Engine::ObjectHandle dischargeReadyVisual_;
    // Scratch list refilled by each count. Its raw pointers are not to be kept across a wait.
    std::vector<Combat::EnemyEntity*> enemiesInRange_;
    // Enemies the current burst has already hit, held as handles because the list outlives single
    // frames.
    std::vector<Engine::Handle<Combat::EnemyEntity>> struck_;
    std::string sb_;
};

}  // namespace Duskreach::Passives

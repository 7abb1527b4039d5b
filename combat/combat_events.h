/*
 * Lets the components of one entity react to combat without holding each other: each needs only a
 * pointer to the hub, where an event is paired with an inline function that raises it. Control
 * goes from the raiser through Invoke into each handler and back, so every handler has returned by
 * the time the raise ends. No argument is stored, so a component that subscribes late learns
 * nothing of earlier raises. References and raw pointers stay the raiser's; a handler that needs
 * the data later has to keep its own copy.
 */
#pragma once
// The combat hub of one entity: what happens to it in combat (hits, heals, shields, death,
// elements, conditions, stat changes, attacks, enemy actions) is announced here, and a few
// commands reach it the other way (raise a shield, apply a timed change, configure its
// hitboxes). The hub only keeps handler lists: Subscribe appends and returns the scoped
// connection, and a raise calls the handlers in order over the list as it was when the raise
// began, skipping those disconnected since. Raisers pass their arguments on unchanged; InvokeDestroyEvent puts the hub in
// front of them.
#include "foundation/shared/condition_type.h"
#include "combat/element_type.h"
#include "combat/heal_type.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/stats.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>

namespace Duskreach::Foundation {
struct SoundEffectSO;
struct SpinSettings;
}  // namespace Duskreach::Foundation
namespace Duskreach::Abilities {
class Ability;
namespace Targeting {
class TargetingStrategy;
}
class ProjectileData;
class ImpactEffectSO;
}  // namespace Duskreach::Abilities
namespace Duskreach::Enemies {
class EnemyDetailsSO;
class AddTargetingEffect;
class ApplyReflectionShieldEffect;
// An opaque declaration with a fixed underlying type makes the enum complete enough to pass by
// value in the events below. The definition must use int as well, or a file that sees both
// declarations does not compile.
enum class EnemyAction : int;
}  // namespace Duskreach::Enemies

namespace Duskreach::Combat {

// Names are enough here because the events pass these types only by pointer, by reference or in a
// shared pointer. A handler that reads their members includes the definition itself, as
// combat_feedback.cpp does with combat/reaction.h.
class EntityStats;
class Element;
class Reaction;
class ConditionParameters;
struct DamageParameters;
struct DamageResult;
struct HitboxArming;

class CombatEvents : public Engine::Component {
public:
    using Vec3 = Engine::Vec3;
    using PassiveCategory = Player::PassiveCategory;
    using SkillAction = Player::SkillAction;
    using EnemyAction = Enemies::EnemyAction;

    // Hit points, damage and death. Percentages are current over maximum hit points.
    Engine::Event<float, int> OnHpChanged;
    // Independent of the events below: no raise function here triggers another, so code that
    // changes hit points has to raise this one as well as OnTakeDamage or OnHeal if the listeners
    // of both are to hear of it.
    void InvokeHpChangedEvent(float healthPercent, int currentHealth) { OnHpChanged.Invoke(healthPercent, currentHealth); }
    Engine::Event<float, int, const DamageResult&> OnTakeDamage;
    // The result travels by reference and is shared by all handlers of this raise. CombatFeedback
    // reads the amount, type and critical flag from it, and starts no flash when currentHealth is
    // negative, while zero still passes that test.
    void InvokeTakeDamageEvent(float healthPercent, int currentHealth, const DamageResult& damage) {
        OnTakeDamage.Invoke(healthPercent, currentHealth, damage);
    }
    Engine::Event<float, int, int, HealType> OnHeal;
    void InvokeHealEvent(float healthPercent, int currentHealth, int healAmount, HealType healType) {
        OnHeal.Invoke(healthPercent, currentHealth, healAmount, healType);
    }
    Engine::Event<int, float, PassiveCategory> OnLifeSteal;
    // The amount comes first and the percentage second, the reverse of the heal event. Swapped
    // arguments still convert: a call with 0.5f and 12 would hand the handlers 0 points stolen and
    // a percentage of 12.
    void InvokeLifeStealEvent(int lifeStolen, float hpPercent, PassiveCategory passiveCategory) {
        OnLifeSteal.Invoke(lifeStolen, hpPercent, passiveCategory);
    }
    // evasion: true for the player's damage immunity (a dodge), false for a parry.
    Engine::Event<const DamageResult&, bool> OnDamageDodged;
    void InvokeDamageDodgedEvent(const DamageResult& damageDodged, bool evasion) { OnDamageDodged.Invoke(damageDodged, evasion); }
    Engine::Event<float> OnEvade;
    void InvokeEvadeEvent(float evadeDuration) { OnEvade.Invoke(evadeDuration); }
    // The first argument is the hub that raised it.
    Engine::Event<CombatEvents*, bool, int> OnDestroy;
    // Passing this lets one handler serve many hubs and tell which of them raised the event. A
    // handler that keeps the pointer has to allow for the component being destroyed later.
    void InvokeDestroyEvent(bool isPlayer, int points) { OnDestroy.Invoke(this, isPlayer, points); }
    Engine::Event<const std::string&> OnSpawnFeedbackText;
    // CombatFeedback shows the string as it arrives, without a lookup, so a text that should be
    // translated must be localised before the raise.
    void InvokeSpawnFeedbackTextEvent(const std::string& text) { OnSpawnFeedbackText.Invoke(text); }

    // Shields.
    Engine::Event<int> OnShieldRaised;
    void InvokeShieldRaisedEvent(int shieldPoints) { OnShieldRaised.Invoke(shieldPoints); }
    Engine::Event<int, int> OnShieldDamaged;
    void InvokeShieldDamagedEvent(int currentShieldPoints, int damageAbsorbed) {
        OnShieldDamaged.Invoke(currentShieldPoints, damageAbsorbed);
    }
    Engine::Event<> OnShieldFallen;
    void InvokeShieldFallenEvent() { OnShieldFallen.Invoke(); }

    // Elements and reactions.
    Engine::Event<const Element*> OnReactantApplied;
    void InvokeReactantAppliedEvent(const Element* reactant) { OnReactantApplied.Invoke(reactant); }
    Engine::Event<const Element*> OnReagentApplied;
    void InvokeReagentAppliedEvent(const Element* reagent) { OnReagentApplied.Invoke(reagent); }
    Engine::Event<> OnElementRemoved;
    void InvokeElementRemovedEvent() { OnElementRemoved.Invoke(); }
    Engine::Event<const Reaction*> OnReactionTriggered;
    // Has a wider effect than the feedback event below: for this one CombatFeedback shakes, shows
    // the reaction's name and remembers its type, for the other it only remembers the type. The
    // pointer is passed on unchecked, so handlers test it for null.
    void InvokeReactionTriggeredEvent(const Reaction* reaction) { OnReactionTriggered.Invoke(reaction); }
    Engine::Event<ReactionType> OnReactionFeedback;
    void InvokeReactionFeedbackEvent(ReactionType reaction) { OnReactionFeedback.Invoke(reaction); }
    Engine::Event<ElementType, bool> OnElementImmunity;
    void InvokeElementImmunityEvent(ElementType type, bool status) { OnElementImmunity.Invoke(type, status); }

    // Conditions. direction is a position the condition refers to (the push source of a
    // knock-back), zero where unused; the applier may be none.
    Engine::Event<ConditionType, float, float, Vec3, EntityStats*> OnConditionApplied;
    // Handlers get every condition and filter by type themselves; CombatFeedback leaves at once
    // unless it is Freeze. The values duration and auxiliaryValue are adjacent floats, so a
    // swapped pair still compiles.
    void InvokeConditionAppliedEvent(ConditionType type, float duration, float auxiliaryValue, Vec3 direction, EntityStats* applier) {
        OnConditionApplied.Invoke(type, duration, auxiliaryValue, direction, applier);
    }
    // duration carries the elapsed fraction of the condition's time.
    Engine::Event<ConditionType, int, float> OnStackableConditionUpdated;
    // Raises OnStackableConditionUpdated, so a search for listeners has to use that name. With 3
    // of 12 seconds gone the last argument is 0.25, not 3 or 9.
    void InvokeStackableConditionAppliedEvent(ConditionType type, int stacks, float duration) {
        OnStackableConditionUpdated.Invoke(type, stacks, duration);
    }
    Engine::Event<ConditionType> OnConditionRemoved;
    // A Freeze announced as applied needs its removal announced too: CombatFeedback starts no
    // flash between the two, except that for the player the character death event also ends the
    // block.
    void InvokeConditionRemovedEvent(ConditionType type) { OnConditionRemoved.Invoke(type); }
    Engine::Event<ConditionType, float> OnEnhanceConditionDamage;
    void InvokeEnhanceConditionDamageEvent(ConditionType type, float bonus) { OnEnhanceConditionDamage.Invoke(type, bonus); }
    Engine::Event<ConditionType, bool> OnConditionImmunity;
    void InvokeConditionImmunityEvent(ConditionType type, bool status) { OnConditionImmunity.Invoke(type, status); }
    Engine::Event<bool> OnCrowdControlImmunity;
    void InvokeCrowdControlImmunityEvent(bool status) { OnCrowdControlImmunity.Invoke(status); }
    Engine::Event<bool, ConditionType> OnConditionsCleansed;
    void InvokeConditionsCleansedEvent(bool all, ConditionType type) { OnConditionsCleansed.Invoke(all, type); }

    // Stat changes.
    Engine::Event<Stats, float, float> OnStatChangeApplied;
    void InvokeStatChangeAppliedEvent(Stats stat, float change, float duration) { OnStatChangeApplied.Invoke(stat, change, duration); }
    Engine::Event<Stats> OnStatChangeRemoved;
    void InvokeStatChangeRemovedEvent(Stats stat) { OnStatChangeRemoved.Invoke(stat); }
    Engine::Event<Stats, float> OnStatChangeDisplayed;
    void InvokeStatChangeDisplayedEvent(Stats stat, float changeToDisplay) { OnStatChangeDisplayed.Invoke(stat, changeToDisplay); }
    Engine::Event<Stats, float> OnPermanentStatChangeApplied;
    void InvokePermanentStatChangeAppliedEvent(Stats stat, float change) { OnPermanentStatChangeApplied.Invoke(stat, change); }
    Engine::Event<Stats, float> OnPermanentStatAdded;
    void InvokePermanentStatAddedEvent(Stats stat, float change) { OnPermanentStatAdded.Invoke(stat, change); }
    Engine::Event<bool, bool> OnStatsDispelled;
    // Debuffs come first: true, false asks for the debuffs alone and false, true for the buffs
    // alone. Both orders compile, so check the call sites when touching this.
    void InvokeStatsDispelledEvent(bool dispelDebuffs, bool dispelBuffs) { OnStatsDispelled.Invoke(dispelDebuffs, dispelBuffs); }

    // Attacks, skills and abilities.
    Engine::Event<int, Vec3, float, bool> OnAutoAttack;
    void InvokeAutoAttackEvent(int counter, Vec3 direction, float atkSpeed, bool ranged) {
        OnAutoAttack.Invoke(counter, direction, atkSpeed, ranged);
    }
    Engine::Event<const Abilities::Ability*, Abilities::Targeting::TargetingStrategy*, SkillAction> OnAbilityActivated;
    void InvokeAbilityActivatedEvent(const Abilities::Ability* ability, Abilities::Targeting::TargetingStrategy* targeting, SkillAction skill) {
        OnAbilityActivated.Invoke(ability, targeting, skill);
    }
    Engine::Event<SkillAction, Vec3, int> OnPerformSkill;
    void InvokePerformSkill(SkillAction skillAction, Vec3 direction, int index) { OnPerformSkill.Invoke(skillAction, direction, index); }
    Engine::Event<Vec3, bool> OnAbilityTargetAquired;
    void InvokeAbilityTargetAquiredEvent(Vec3 targetPosition, bool adjustDir) { OnAbilityTargetAquired.Invoke(targetPosition, adjustDir); }
    Engine::Event<const Abilities::ProjectileData*, bool> OnAddProjectileData;
    void InvokeAddProjectileDataEvent(const Abilities::ProjectileData* projectileData, bool adjust) {
        OnAddProjectileData.Invoke(projectileData, adjust);
    }
    Engine::Event<const Foundation::SoundEffectSO*> OnAddSoundEffect;
    void InvokeAddSoundEffectEvent(const Foundation::SoundEffectSO* soundEffect) { OnAddSoundEffect.Invoke(soundEffect); }
    Engine::Event<const Element*> OnAddElementEffect;
    void InvokeAddElementEffectEvent(const Element* element) { OnAddElementEffect.Invoke(element); }
    Engine::Event<const std::string&> OnCombatEvent;
    void InvokeCombatEvent(const std::string& combatEvent) { OnCombatEvent.Invoke(combatEvent); }

    // Damage set-up of the entity's hitboxes: they take the data of their next hits from here.
    Engine::Event<EntityStats*, const DamageParameters&, bool> OnSetDamageData;
    void InvokeSetDamageDataEvent(EntityStats* entityStats, const DamageParameters& damageParameters, bool isAoe) {
        OnSetDamageData.Invoke(entityStats, damageParameters, isAoe);
    }
    Engine::Event<const Element*> OnSetDamageElement;
    void InvokeSetDamageElementEvent(const Element* element) { OnSetDamageElement.Invoke(element); }
    // Shared: a hitbox keeps the bundle of its swing after the step moves on to a new one.
    Engine::Event<std::shared_ptr<const ConditionParameters>> OnSetConditionParameters;
    // Taken by value and moved on, which saves a change of the reference count. The bundle is
    // const because several owners can hold it at once: a new step needs a new object, not an edit
    // of this one.
    void InvokeSetConditionParametersEvent(std::shared_ptr<const ConditionParameters> conditionParameters) {
        OnSetConditionParameters.Invoke(std::move(conditionParameters));
    }
    // Nothing raises it yet; hitboxes listen to it.
    Engine::Event<ReactionType> OnSetDamageReactionType;
    void InvokeSetDamageReactionTypeEvent(ReactionType reactionType) { OnSetDamageReactionType.Invoke(reactionType); }
    Engine::Event<PassiveCategory> OnSetDamagePassiveCategory;
    void InvokeSetDamagePassiveCategoryEvent(PassiveCategory passiveCategory) { OnSetDamagePassiveCategory.Invoke(passiveCategory); }
    Engine::Event<SkillAction> OnSetDamageSkillAction;
    void InvokeSetDamageSkillActionEvent(SkillAction skillAction) { OnSetDamageSkillAction.Invoke(skillAction); }
    Engine::Event<const Abilities::ImpactEffectSO*> OnSetDamageImpactEffect;
    void InvokeSetDamageImpactVfxEvent(const Abilities::ImpactEffectSO* impactEffect) { OnSetDamageImpactEffect.Invoke(impactEffect); }
    Engine::Event<> OnResetDamageEffects;
    // The hub holds no damage data, so this clears nothing by itself; each listener has to drop
    // what it took from the raises above.
    void InvokeResetDamageEffectsEvent() { OnResetDamageEffects.Invoke(); }
    // A whole melee step at once: data, skill action, element, impact effect and conditions.
    Engine::Event<const HitboxArming&> OnArmHitbox;
    // One raise for the whole set means a handler is not left between two steps, with the new
    // element and the old impact effect, as it could be while the separate events above arrive one
    // by one.
    void InvokeArmHitboxEvent(const HitboxArming& arming) { OnArmHitbox.Invoke(arming); }

    // Enemy actions and bosses.
    Engine::Event<const Enemies::EnemyDetailsSO*> OnEnemySpawned;
    // CombatFeedback takes its resting material from these details and subscribes in OnEnable, so
    // a raise before that is lost to it and its flashes go back to the material the renderer had
    // at creation.
    void InvokeEnemySpawnedEvent(const Enemies::EnemyDetailsSO* enemyDetails) { OnEnemySpawned.Invoke(enemyDetails); }
    Engine::Event<EnemyAction, Vec3, bool> OnEnemyAction;
    void InvokeEnemyActionEvent(EnemyAction enemyAction, Vec3 targetPos, bool allineateToTarget) {
        OnEnemyAction.Invoke(enemyAction, targetPos, allineateToTarget);
    }
    Engine::Event<EnemyAction> OnEnemyActionDurationEnded;
    // Carries the action, while OnEnemyActionPerformed carries nothing; a handler of that one must
    // already know which action was running.
    void InvokeEnemyActionDurationEndedEvent(EnemyAction enemyAction) { OnEnemyActionDurationEnded.Invoke(enemyAction); }
    Engine::Event<> OnEnemyActionPerformed;
    void InvokeEnemyActionPerformedEvent() { OnEnemyActionPerformed.Invoke(); }
    Engine::Event<> OnDeathAnimation;
    void InvokeDeathAnimationEvent() { OnDeathAnimation.Invoke(); }
    Engine::Event<Enemies::AddTargetingEffect*> OnEnemyTargetingEffect;
    void InvokeEnemyTargetingEvent(Enemies::AddTargetingEffect* targetingEffect) { OnEnemyTargetingEffect.Invoke(targetingEffect); }
    Engine::Event<float, float> OnEnemyCdReduction;
    void InvokeEnemyCdReductionEvent(float reduction, float duration) { OnEnemyCdReduction.Invoke(reduction, duration); }
    Engine::Event<const Foundation::SpinSettings&, EnemyAction, float, bool> OnEnemyAbilitySpin;
    // The settings are passed by reference; a handler that waits out the delay before it spins has
    // to keep them itself, as the raise is over by then.
    void InvokeEnemyAbilitySpinEvent(const Foundation::SpinSettings& spinSettings, EnemyAction enemyAction, float delay, bool alignAtStart) {
        OnEnemyAbilitySpin.Invoke(spinSettings, enemyAction, delay, alignAtStart);
    }
    Engine::Event<bool, bool> OnEnemyUnTargetable;
    void InvokeEnemyUnTargetableEvent(bool untargetable, bool invisible) { OnEnemyUnTargetable.Invoke(untargetable, invisible); }
    Engine::Event<bool> OnTotemDestroyed;
    void InvokeTotemDestroyedEvent(bool destroyed) { OnTotemDestroyed.Invoke(destroyed); }
    Engine::Event<Enemies::ApplyReflectionShieldEffect*> OnEnemyReflectionShieldActivated;
    void InvokeReflectionShieldActivatedEvent(Enemies::ApplyReflectionShieldEffect* applyReflectionShieldEffect) {
        OnEnemyReflectionShieldActivated.Invoke(applyReflectionShieldEffect);
    }
    Engine::Event<bool> OnEnableSpawnVfx;
    void InvokeEnableSpawnVfxEvent(bool enable) { OnEnableSpawnVfx.Invoke(enable); }
    Engine::Event<bool> OnEnableDespawnVfx;
    void InvokeEnableDespawnVfxEvent(bool enable) { OnEnableDespawnVfx.Invoke(enable); }
    Engine::Event<const Abilities::ProjectileData*, int> OnEnemyEthSwordsActivated;
    void InvokeEnemyEthSwordsActivatedEvent(const Abilities::ProjectileData* swordData, int stacks) {
        OnEnemyEthSwordsActivated.Invoke(swordData, stacks);
    }
    Engine::Event<const DamageParameters&, int> OnEnemyArtemisDescentActivated;
    // The reference arrowParam is only borrowed for the raise, so a handler that spreads its
    // arrows over several frames needs a copy.
    void InvokeEnemyArtemisDescentActivatedEvent(const DamageParameters& arrowParam, int arrowNum) {
        OnEnemyArtemisDescentActivated.Invoke(arrowParam, arrowNum);
    }
    Engine::Event<const DamageParameters&> OnEnemyTwilightRiftActivated;
    void InvokeEnemyTwilightRiftActivatedEvent(const DamageParameters& waveParam) { OnEnemyTwilightRiftActivated.Invoke(waveParam); }
};

}  // namespace Duskreach::Combat

/*
 * Connects the parts of the player character that announce a change with those that react to it,
 * so neither needs to know the other. Each announcement is a public event that listeners subscribe
 * to, paired with an Invoke method that passes its arguments on unchanged. The hub keeps no values
 * of its own and checks none, so what an announcement says is up to whoever raises it.
 */
#pragma once
// The player character's own hub: experience, mana, skill-book and stat-sheet announcements.
// Same rules as every hub: Subscribe appends and returns the scoped connection, a raise walks
// the list as it was when it began and skips what left since.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "player/skill_action.h"

#include <string>
#include <vector>

namespace Duskreach::Combat {
// Declarations are enough here because the events carry these types by reference, by pointer or,
// for the enum, by a value of known size. Code that looks inside them needs their own headers.
class Element;
class ComboDataSO;
struct StatBoost;
// Declared without an underlying type, the enum is an int; its definition has to agree or the
// build fails.
enum class ConditionType;
}  // namespace Duskreach::Combat

namespace Duskreach::Player {

class CharacterEvents : public Engine::Component {
public:
    Engine::Event<int> OnExperienceGained;
    Engine::Event<> OnLevelUp;
    Engine::Event<> OnGearChanged;
    Engine::Event<const std::vector<Combat::StatBoost>&> OnStatBoostAcquired;
    Engine::Event<> OnStatsValueUpdated;
    Engine::Event<float> OnParryMasteryGained;
    // type is "Mana" or "Stamina"; cost is per second.
    Engine::Event<const std::string&, float, SkillAction> OnToggleableAbilityCost;
    Engine::Event<float> OnStaminaCapacityChanged;
    Engine::Event<float> OnStaminaRechargeRateChanged;
    Engine::Event<> OnAttackInitiated;
    Engine::Event<Combat::ConditionType, float, bool> OnCrowdControlApplied;
    // The list is passed by reference and its steps by plain pointer. A listener that keeps the
    // combo has to copy the list, and the steps must be owned elsewhere.
    Engine::Event<const std::vector<const Combat::ComboDataSO*>&> OnBasicAttackUpgraded;
    Engine::Event<const std::vector<const Combat::ComboDataSO*>&> OnBasicAttackDowngraded;
    // mpChange is signed (negative when spent); displayFeedback only for gains and spending.
    Engine::Event<int, int, float, bool> OnManaChanged;
    // SkillAction::None means every slot.
    Engine::Event<float, SkillAction> OnSkillCooldownChanged;
    Engine::Event<float, SkillAction> OnCooldownsRefunded;
    Engine::Event<float, SkillAction> OnAbilityCostChanged;
    // The element is a plain pointer the hub does not own; the float is the infusion's duration.
    Engine::Event<const Combat::Element*, float> OnElementInfused;
    Engine::Event<> OnResetElementInfusion;
    Engine::Event<> OnGuardianAngelActivated;
    Engine::Event<> OnDeathRewind;

    // The Invoke methods are const, so code that holds only a const hub can still announce.
    void InvokeExperienceGainEvent(int experience) const { OnExperienceGained.Invoke(experience); }
    void InvokeLevelUpEvent() const { OnLevelUp.Invoke(); }
    void InvokeGearChangedEvent() const { OnGearChanged.Invoke(); }
    void InvokeStatBoostAcquiredEvent(const std::vector<Combat::StatBoost>& boosts) const { OnStatBoostAcquired.Invoke(boosts); }
    void InvokeStatsValueUpdatedEvent() const { OnStatsValueUpdated.Invoke(); }
    void InvokeParryMasteryGainedEvent(float parryChance) const { OnParryMasteryGained.Invoke(parryChance); }
    // The type is free text, so a misspelt "Mana" compiles and goes out to the listeners as it is.
    void InvokeToggleableAbilityCostEvent(const std::string& type, float cost, SkillAction skill) const {
        OnToggleableAbilityCost.Invoke(type, cost, skill);
    }
    void InvokeStaminaCapacityChangedEvent(float capacity) const { OnStaminaCapacityChanged.Invoke(capacity); }
    void InvokeStaminaRechargeRateChangedEvent(float rate) const { OnStaminaRechargeRateChanged.Invoke(rate); }
    void InvokeAttackInitiatedEvent() const { OnAttackInitiated.Invoke(); }
    void InvokeCrowdControlAppliedEvent(Combat::ConditionType type, float duration, bool active) const {
        OnCrowdControlApplied.Invoke(type, duration, active);
    }
    void InvokeBasicAttackUpgradedEvent(const std::vector<const Combat::ComboDataSO*>& combos) const {
        OnBasicAttackUpgraded.Invoke(combos);
    }
    void InvokeBasicAttackDowngradedEvent(const std::vector<const Combat::ComboDataSO*>& combos) const {
        OnBasicAttackDowngraded.Invoke(combos);
    }
    // Mind the order of the first two numbers: both are ints, so the current mana and its change
    // can be swapped without a compile error.
    void InvokeManaChangedEvent(int currentMp, int mpChange, float mpFraction, bool displayFeedback) const {
        OnManaChanged.Invoke(currentMp, mpChange, mpFraction, displayFeedback);
    }
    // This raiser and the two below take the same argument types, so only the method's name tells
    // a cooldown change, a refund and a cost change apart.
    void InvokeSkillCooldownChangedEvent(float change, SkillAction skill) const { OnSkillCooldownChanged.Invoke(change, skill); }
    void InvokeCooldownsRefundedEvent(float refund, SkillAction skill) const { OnCooldownsRefunded.Invoke(refund, skill); }
    void InvokeAbilityCostChangedEvent(float change, SkillAction skill) const { OnAbilityCostChanged.Invoke(change, skill); }
    void InvokeElementInfusedEvent(const Combat::Element* element, float duration) const { OnElementInfused.Invoke(element, duration); }
    void InvokeResetElementInfusionEvent() const { OnResetElementInfusion.Invoke(); }
    void InvokeGuardianAngelActivatedEvent() const { OnGuardianAngelActivated.Invoke(); }
    void InvokeDeathRewindEvent() const { OnDeathRewind.Invoke(); }
};

}  // namespace Duskreach::Player

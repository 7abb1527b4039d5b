#pragma once
// The player's skill book. Per skill slot of the class it keeps one SkillSlot: a copy of the
// slot's ability and of its recasts, the slot's cost and cooldown with their modifiers (the
// cooldown rule is SkillCooldown), the recast-phase cycle and the slot's upgrades.
//
// A press (ActivateSkill) checks that the slot is free and that the mana covers the cost of the
// slot's current phase, then lets the ability aim; the finished aim is queued, and the queue
// starts at most one activation a frame once the character is out of its attack or previous
// action. An activation that waits longer than inputBufferSeconds is dropped unpaid. When
// the ability reports its execution the book takes the mana and moves the slot to its next
// recast or back to its first cast with the cooldown started.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/w_random_selector.h"
#include "combat/skill_upgrade.h"
#include "player/character_skill_upgrade.h"
#include "player/skill_upgrade_type.h"
#include "player/skill_cooldown.h"
#include "player/skill_action_set.h"
#include "player/skill_phase.h"
#include "player/skill_slot.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
struct AbilityData;
}  // namespace Duskreach::Abilities
namespace Duskreach::Abilities::AbilityEffects {
class AbilityEffect;
}
namespace Duskreach::Combat {
enum class ConditionType;
class BuffParameters;
}
namespace Duskreach::Abilities {
class DamageSkillData;
}
namespace Duskreach::Items {
class ItemRaritySO;
}
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Player {

class Character;
class CharacterSkillSO;
class CharacterEvents;
class SkillModificationSO;
class SkillUpgradeMalusSO;

// One finished aim waiting for its effects to start.
struct InputCommand {
    InputCommand(SkillAction skill, std::shared_ptr<Abilities::AbilityData> context)
        : input(skill), data(std::move(context)) {}
    SkillAction input;
    std::shared_ptr<Abilities::AbilityData> data;
    // Seconds of game time spent waiting for the character to be free.
    float waited = 0.f;
};

class CharacterSkillManager : public Engine::Component {
public:
    static constexpr const char* kInsufficientMana = "InsuffMp";
    static constexpr float kMinimumCooldown = SkillCooldown::kMinimum;
    static constexpr float kMinimumGlobalFactor = SkillCooldown::kMinimumGlobalFactor;

    // How long a finished aim may wait for the character to be free before it is dropped.
    float inputBufferSeconds = 1.5f;

    // Builds the slot tables from the class's skills; a second skill for a taken slot is logged
    // and left out.
    void InitializeSkillSet(const std::vector<std::shared_ptr<const CharacterSkillSO>>& skillSet);
    // The skill press.
    void ActivateSkill(SkillAction slot);
    // The aim's callback: queues the finished activation.
    void EnqueueInputCommand(const std::shared_ptr<Abilities::AbilityData>& data, SkillAction skill);

    bool HasSkill(SkillAction slot) const { return Skill(slot) != nullptr; }
    bool IsSkillOnCooldown(SkillAction slot) const;
    float GetCDTimeRemaining(SkillAction slot) const;
    float GetCDTimeFraction(SkillAction slot) const;
    // Aiming or queued: a second press does nothing.
    bool IsSkillBuffered(SkillAction slot) const { return inputBufferSet_.contains(slot); }
    SkillPhaseIndex GetSkillPhase(SkillAction slot) const;
    std::string GetBaseSkillIcon(SkillAction slot) const;
    Abilities::Ability* GetCurrentAbility(SkillAction slot) const;
    // The cooldown and the cost the current phase shows.
    float GetCurrentAbilityCd(SkillAction slot) const;
    int GetCurrentAbilityMpCost(SkillAction slot) const;
    // The mana the current phase needs and takes, never below 0.
    int PhaseCost(SkillAction slot) const;
    // Recomputes the stored cost and cooldown from the base ability and the slot's upgrades.
    void UpdateCostAndCd(SkillAction slot);
    float GlobalCooldownModifier() const { return globalCooldownModifier_; }
    float GlobalCostModifier() const { return globalCostModifier_; }
    std::size_t QueuedCommands() const { return inputBuffer_.size(); }
    // A finished aim waits for the character to be free; the attack chain lets it go first.
    bool HasQueuedCommand() const { return !inputBuffer_.empty(); }

    int availableSkillUpgrades() const { return availableSkillUpgrades_; }
    void SetAvailableSkillUpgrades(int count) { availableSkillUpgrades_ = count; }

    // ---- skill points, upgrades and modifications (character_skill_upgrades.cpp) -------------
    static constexpr int kSkillLevelLimit = 150;
    static constexpr int kSlotCLevelLimit = 30;
    static constexpr int kOfferSize = 3;
    // More points than every slot together can take; a run record with more is cut to this.
    static constexpr int kMostSkillUpgrades = 1000;

    // The shared tables the draw reads; those of the game's resources unless set.
    std::shared_ptr<const SkillUpgradeMalusSO> malusTable;
    const Items::ItemRaritySO* itemRarities = nullptr;

    // A level-up: one point, the level-up sound, new offers.
    void GainSkillUpgrade();
    // Grants that many skill points to spend and rolls the offers again.
    void GainSkillUpgrade(int amount);
    int GetAvailableSkillUpgrades() const { return availableSkillUpgrades_; }
    // The slot's next point buys a modification.
    bool IsSkillModifiable(SkillAction slot) const;
    // The slot's point button may open an offer.
    bool CanUpgradeSkill(SkillAction slot) const;
    bool SkillLimitReached() const;
    // Opens the slot's offer (OnShowSkillModifications or OnShowSkillUpgrades).
    void UpgradeSkill(SkillAction slot);
    int GetSkillUpgradeLevel(SkillAction slot) const;
    ModificationPhase GetModificationPhase(SkillAction slot) const;
    const std::vector<SkillUpgrade>& SelectedUpgrades(SkillAction slot) const;
    const std::vector<const SkillModificationSO*>& SelectedModifications(SkillAction slot) const;
    // The choices the offer screen reports; the card index is not used.
    void CharacterEvents_OnSkillUpgradeSelected(SkillAction slot, SkillUpgrade card, std::uint8_t index);
    void CharacterEvents_OnSkillModificationSelected(SkillAction slot, const SkillModificationSO* modification, std::uint8_t index);
    void OnGlyphValueUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot, float value);
    void OnGlyphSkillUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot, const Abilities::DamageSkillData* data);
    void OnGlyphBuffUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot, const Combat::BuffParameters* buff);
    // A fresh draw of the slot's upgrade offer: up to three cards of different types.
    std::vector<SkillUpgrade> GetSkillUpgrades(SkillAction slot) const;
    // The same draw into a kept list (a level-up comes mid-fight).
    void DrawSkillUpgrades(SkillAction slot, std::vector<SkillUpgrade>& into) const;
    std::vector<const SkillModificationSO*> GetSkillModifications(SkillAction slot) const;
    // The applied modifications of each slot that has any, in order.
    std::map<SkillAction, std::vector<const SkillModificationSO*>> SkillModifications() const;
    // The run record's tables.
    std::map<SkillAction, std::vector<std::string>> GetModificationsIds() const;
    std::map<SkillAction, int> GetUpgradeLevels() const;
    std::map<SkillAction, ModificationPhase> GetModificationsPhases() const;
    void LoadRunSkillData(const std::map<SkillAction, std::vector<std::string>>& modifications,
                          const std::map<SkillAction, CharacterSkillUpgrade>& upgrades, const std::map<SkillAction, int>& upgradeLevels,
                          const std::map<SkillAction, ModificationPhase>& modificationPhases, int points);
    // The child under which passives and skill effects put their run-time parts; made on first use.
    Engine::Object& SkillEffectsAnchor();
    // The upgrades each slot has accumulated.
    std::map<SkillAction, CharacterSkillUpgrade> SkillUpgrades() const;
    // The same, slot by slot in that order, without copying them.
    template <class Visit>
    void ForEachUpgrade(Visit&& visit) const {
        for (const auto& [slot, skill] : slots_)
            if (skill.upgrades) visit(slot, *skill.upgrades);
    }
    // One slot's upgrades, made empty when it has none yet; none from the const look-up.
    CharacterSkillUpgrade& UpgradesOf(SkillAction slot);
    const CharacterSkillUpgrade* FindUpgrades(SkillAction slot) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Tick() override;

private:
    // The slot with a skill of the class; none otherwise.
    const SkillSlot* Skill(SkillAction slot) const;
    SkillSlot* Skill(SkillAction slot);
    Abilities::Ability* PhaseAbility(SkillAction slot, SkillPhaseIndex phase) const;
    int CostOf(SkillAction slot, float designerCost) const;
    bool NotInAction() const;
    void AgeQueuedCommands(float seconds);
    void ShowInsufficientMana() const;
    void ExecuteEffects(const std::shared_ptr<Abilities::AbilityData>& data, SkillAction slot);
    bool SwitchSkillPhase(SkillAction slot);
    void UpdateSkillPhase(SkillAction slot, const Abilities::Ability* ability, SkillPhaseIndex phase);
    void ResetPhase(SkillAction slot);
    void StartCooldown(SkillAction slot);
    void Subscribe();
    static Engine::Routine InputBufferTick(Engine::Handle<CharacterSkillManager> self);
    static Engine::Routine SkillPhaseTimer(Engine::Handle<CharacterSkillManager> self, SkillAction slot, float timer);
    static Engine::Routine PreloadPoolableObjects(Engine::Handle<CharacterSkillManager> self);
    static Engine::Routine FreeSlotNextFrame(Engine::Handle<CharacterSkillManager> self, SkillAction slot);

    void SelectUpgrades();
    void ProcessUpgrade(SkillAction slot, const SkillUpgrade& card);
    void ProcessMalus(SkillAction slot, const SkillUpgrade& card);
    void ProcessModification(SkillAction slot, const SkillModificationSO& modification);
    void AddEffectsToNewAbility(SkillAction slot);
    void RegisterModifications(const CharacterSkillSO& skill);
    const CharacterSkillSO* SkillOf(SkillAction slot) const;
    void SubscribeUpgrades(CharacterEvents& events);

    // Handlers.
    void OnLevelUpHandler() { GainSkillUpgrade(); }
    void OnAbilityExecutedHandler(SkillAction skill);
    void OnToggleAbilityActivatedHandler(const std::string& name, bool isOn, SkillAction slot);
    void OnAbilityToggledOffHandler(SkillAction slot);
    void OnSkillCooldownChanged(float change, SkillAction slot);
    void OnCooldownRefunded(float seconds, SkillAction skill);
    void OnAbilityCostChanged(float change, SkillAction slot);
    void OnStatsValueUpdated();
    void OnCrowdControlApplied(Combat::ConditionType type, float duration, bool active);
    void OnDodgeInitiated();

    Engine::Handle<Character> character_;
    std::vector<std::shared_ptr<const CharacterSkillSO>> skillSet_;
    std::map<SkillAction, SkillSlot> slots_;
    mutable Foundation::WRandomSelector<const SkillUpgradeSO*> upgradeSelector_;  // kept between draws
    // Every effect of the slot abilities that moves the character, stopped by a dodge.
    std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>> motionEffects_;
    std::deque<InputCommand> inputBuffer_;
    SkillActionSet inputBufferSet_;
    Engine::RoutineHandle inputBufferRoutine_;
    int availableSkillUpgrades_ = 0;
    std::map<std::string, const SkillModificationSO*> skillModsDictionary_;
    Engine::ObjectHandle skillEffectsAnchor_;
    float globalCooldownModifier_ = 1.f;
    float globalCostModifier_ = 1.f;
};

}  // namespace Duskreach::Player

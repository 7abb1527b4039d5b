#pragma once
// The player character's own hub: experience and level, gear, skill points and upgrade offers,
// recast phases, cooldown and cost changes, crowd control on the player, facing, mana, stamina,
// and the signals between the player's skill effects, class passives, blessings and glyphs.
// Same rules as every hub: Subscribe appends (twice runs twice) and returns the scoped
// connection, a raise with no listener does nothing, and a raise walks the list as it was when
// it began, calling each handler synchronously in subscription order and skipping those
// disconnected since.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "combat/skill_upgrade.h"
#include "engine/core/math.h"
#include "foundation/shared/face_direction.h"
#include "foundation/shared/skill_action.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Combat {
class BuffParameters;
class ComboDataSO;
class Element;
struct StatBoost;
enum class ConditionType;
}  // namespace Duskreach::Combat
namespace Duskreach::Abilities {
class Ability;
class DamageSkillData;
}  // namespace Duskreach::Abilities
namespace Duskreach::Abilities::AbilityEffects {
class AbilityEffect;
}

namespace Duskreach::Player {

class SkillModificationSO;

class CharacterEvents : public Engine::Component {
public:
    using Effects = std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>;
    using Combos = std::vector<const Combat::ComboDataSO*>;

    // Experience and level; the points are those before the experience multipliers.
    Engine::Event<int> OnExperienceGained;
    Engine::Event<> OnStatsValueUpdated;
    Engine::Event<> OnLevelUp;
    Engine::Event<> OnGearChanged;
    // Skill points and the upgrade and modification offers.
    Engine::Event<int> OnSkillPointGained;
    Engine::Event<SkillAction> OnSkillPointAssigned;
    Engine::Event<SkillAction, const std::vector<const SkillModificationSO*>&> OnShowSkillModifications;
    Engine::Event<SkillAction, const SkillModificationSO*, std::uint8_t> OnSkillModificationSelected;
    Engine::Event<SkillAction, const std::vector<SkillUpgrade>&> OnShowSkillUpgrades;
    // The card goes by value: each listener gets a copy of its own.
    Engine::Event<SkillAction, SkillUpgrade, std::uint8_t> OnSkillUpgradeSelected;
    // Elements.
    Engine::Event<const Combat::Element*, float> OnElementInfused;
    Engine::Event<> OnResetElementInfusion;
    // mpChange is signed (negative when spent); displayFeedback only for gains and spending.
    Engine::Event<int, int, float, bool> OnManaChanged;
    // Heard by a glyph; nothing raises it yet.
    Engine::Event<int, bool> OnCharacterRevived;
    // status is true when the crowd control starts, false when it ends.
    Engine::Event<Combat::ConditionType, float, bool> OnCrowdControlApplied;
    Engine::Event<Foundation::FaceDirection, Engine::Vec2> OnChangeFaceDirection;
    Engine::Event<const std::vector<Combat::StatBoost>&> OnStatBoostAcquired;
    // Recast phases: the slot's ability now, and the recast window's progress 0..1.
    Engine::Event<SkillAction, const Abilities::Ability*> OnSkillPhaseChanged;
    Engine::Event<SkillAction, float> OnSkillPhaseTimerChanged;
    // SkillAction::None means every slot.
    Engine::Event<float, SkillAction> OnSkillCooldownChanged;
    Engine::Event<float, SkillAction> OnCooldownsRefunded;
    Engine::Event<float, SkillAction> OnAbilityCostChanged;
    // type is "Mana" or "Stamina"; cost is per second.
    Engine::Event<const std::string&, float, SkillAction> OnToggleableAbilityCost;
    Engine::Event<float> OnStaminaCapacityChanged;
    Engine::Event<float> OnStaminaRechargeRateChanged;
    // Actions of the player.
    Engine::Event<> OnAttackInitiated;
    Engine::Event<> OnDodgeInitiated;
    Engine::Event<float> OnInvincibilityActivated;
    Engine::Event<float> OnBlockHealActivated;
    Engine::Event<float> OnDeathboundActivated;
    Engine::Event<> OnDeathRewind;
    Engine::Event<> OnGuardianAngelActivated;
    Engine::Event<float> OnParryMasteryGained;
    Engine::Event<SkillAction> OnBuffsEnded;
    // Upgrades from glyphs and gear.
    Engine::Event<const std::string&, const Abilities::DamageSkillData*, const Effects&> OnDodgeSkillUpgraded;
    Engine::Event<const std::string&, SkillAction, float> OnGlyphValueUpgradeable;
    Engine::Event<const std::string&, SkillAction, const Abilities::DamageSkillData*> OnGlyphSkillUpgradeable;
    Engine::Event<const std::string&, SkillAction, const Combat::BuffParameters*> OnGlyphBuffUpgradeable;
    Engine::Event<const Combos&> OnBasicAttackUpgraded;
    Engine::Event<const Combos&> OnBasicAttackDowngraded;
    // Blessing objects coming back.
    Engine::Event<> OnWraithBladeReturned;
    Engine::Event<> OnEtherealSwordRefunded;

    void InvokeExperienceGainEvent(int experience) const { OnExperienceGained.Invoke(experience); }
    void InvokeStatsValueUpdatedEvent() const { OnStatsValueUpdated.Invoke(); }
    void InvokeLevelUpEvent() const { OnLevelUp.Invoke(); }
    void InvokeGearChangedEvent() const { OnGearChanged.Invoke(); }
    void InvokeSkillPointGainedEvent(int points) const { OnSkillPointGained.Invoke(points); }
    void InvokeSkillPointAssignedEvent(SkillAction skill) const { OnSkillPointAssigned.Invoke(skill); }
    void InvokeShowSkillModificationsEvent(SkillAction skill, const std::vector<const SkillModificationSO*>& mods) const {
        OnShowSkillModifications.Invoke(skill, mods);
    }
    void InvokeSkillModificationSelectedEvent(SkillAction skill, const SkillModificationSO* mod, std::uint8_t index) const {
        OnSkillModificationSelected.Invoke(skill, mod, index);
    }
    void InvokeShowSkillUpgradesEvent(SkillAction skill, const std::vector<SkillUpgrade>& upgrades) const {
        OnShowSkillUpgrades.Invoke(skill, upgrades);
    }
    void InvokeSkillUpgradeSelectedEvent(SkillAction skill, SkillUpgrade upgrade, std::uint8_t index) const {
        OnSkillUpgradeSelected.Invoke(skill, upgrade, index);
    }
    void InvokeElementInfusedEvent(const Combat::Element* element, float duration) const { OnElementInfused.Invoke(element, duration); }
    void InvokeResetElementInfusionEvent() const { OnResetElementInfusion.Invoke(); }
    void InvokeManaChangedEvent(int currentMp, int mpChange, float mpFraction, bool displayFeedback) const {
        OnManaChanged.Invoke(currentMp, mpChange, mpFraction, displayFeedback);
    }
    void InvokeCharacterRevivedEvent(int times, bool isPhoenixRebirth) const { OnCharacterRevived.Invoke(times, isPhoenixRebirth); }
    void InvokeCrowdControlAppliedEvent(Combat::ConditionType type, float duration, bool status) const {
        OnCrowdControlApplied.Invoke(type, duration, status);
    }
    void InvokeChangeFaceDirectionEvent(Foundation::FaceDirection face, Engine::Vec2 direction) const {
        OnChangeFaceDirection.Invoke(face, direction);
    }
    void InvokeStatBoostAcquiredEvent(const std::vector<Combat::StatBoost>& boosts) const { OnStatBoostAcquired.Invoke(boosts); }
    void InvokeSkillPhaseChangedEvent(SkillAction skill, const Abilities::Ability* ability) const {
        OnSkillPhaseChanged.Invoke(skill, ability);
    }
    void InvokeSkillPhaseTimerChangedEvent(SkillAction skill, float timer) const { OnSkillPhaseTimerChanged.Invoke(skill, timer); }
    void InvokeSkillCooldownChangedEvent(float change, SkillAction skill) const { OnSkillCooldownChanged.Invoke(change, skill); }
    void InvokeCooldownsRefundedEvent(float refund, SkillAction skill) const { OnCooldownsRefunded.Invoke(refund, skill); }
    void InvokeAbilityCostChangedEvent(float change, SkillAction skill) const { OnAbilityCostChanged.Invoke(change, skill); }
    void InvokeToggleableAbilityActivatedEvent(const std::string& type, float cost, SkillAction skill) const {
        OnToggleableAbilityCost.Invoke(type, cost, skill);
    }
    void InvokeStaminaCapacityChangedEvent(float change) const { OnStaminaCapacityChanged.Invoke(change); }
    void InvokeStaminaRechargeRateChangedEvent(float change) const { OnStaminaRechargeRateChanged.Invoke(change); }
    void InvokeAttackInitiatedEvent() const { OnAttackInitiated.Invoke(); }
    void InvokeDodgeInitiatedEvent() const { OnDodgeInitiated.Invoke(); }
    void InvokeInvincibilityActivatedEvent(float duration) const { OnInvincibilityActivated.Invoke(duration); }
    void InvokeBlockHealActivatedEvent(float duration) const { OnBlockHealActivated.Invoke(duration); }
    void InvokeDeathboundActivatedEvent(float deathboundTime) const { OnDeathboundActivated.Invoke(deathboundTime); }
    void InvokeDeathRewindEvent() const { OnDeathRewind.Invoke(); }
    void InvokeGuardianAngelActivatedEvent() const { OnGuardianAngelActivated.Invoke(); }
    void InvokeParryMasteryGainedEvent(float parryChance) const { OnParryMasteryGained.Invoke(parryChance); }
    void InvokeBuffsEndedEvent(SkillAction skill) const { OnBuffsEnded.Invoke(skill); }
    void InvokeDodgeSkillUpgradedEvent(const std::string& skillName, const Abilities::DamageSkillData* data,
                                       const Effects& effects) const {
        OnDodgeSkillUpgraded.Invoke(skillName, data, effects);
    }
    void InvokeGlyphValueUpgradeableEvent(const std::string& upgradeable, SkillAction skill, float value) const {
        OnGlyphValueUpgradeable.Invoke(upgradeable, skill, value);
    }
    void InvokeGlyphSkillUpgradeableEvent(const std::string& upgradeable, SkillAction skill,
                                          const Abilities::DamageSkillData* data) const {
        OnGlyphSkillUpgradeable.Invoke(upgradeable, skill, data);
    }
    void InvokeGlyphBuffUpgradeableEvent(const std::string& upgradeable, SkillAction skill,
                                         const Combat::BuffParameters* buff) const {
        OnGlyphBuffUpgradeable.Invoke(upgradeable, skill, buff);
    }
    void InvokeBasicAttackUpgradedEvent(const Combos& combos) const { OnBasicAttackUpgraded.Invoke(combos); }
    void InvokeBasicAttackDowngradedEvent(const Combos& combos) const { OnBasicAttackDowngraded.Invoke(combos); }
    void InvokeWraithBladeReturnedEvent() const { OnWraithBladeReturned.Invoke(); }
    void InvokeEtherealSwordRefundEvent() const { OnEtherealSwordRefunded.Invoke(); }
};

}  // namespace Duskreach::Player

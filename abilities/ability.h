#pragma once
// An ability: a targeting strategy and an ordered list of effects, the spine of every skill,
// dodge and enemy move. One activation creates its own AbilityData, announces itself on the
// user's combat hub, lets the strategy aim, starts every effect in list order and completes
// once every effect has reported completion for each unit it counts.
//
// Two ways in. Enemies and the dodge call Activate(user, skill): the effects start as soon as
// the target is known. The skill book calls Activate(user, skill, onTargetAcquired), queues the
// context and starts it with StartEffects when the character is free.
//
// Designer abilities are shared by every user (every enemy of a kind), so each activation keeps
// its own completion count; the player's skills run on copies (Copy), which share the effect
// assets but own their strategy.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/targeting/targeting_strategy.h"
#include "engine/text/localization.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/skill_action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Abilities {

struct AbilityData;

class Ability : public UI::IDescriptionGetter {
public:
    using Effect = std::shared_ptr<AbilityEffects::AbilityEffect>;
    using TargetAcquired = std::function<void(const std::shared_ptr<AbilityData>&, Player::SkillAction)>;

    std::string abilitySprite;
    std::string abilityName;
    std::string abilityDescription;
    bool localized = false;
    Engine::LocalizedString abilityNameKey;
    Engine::LocalizedString abilityDescriptionKey;
    bool invokeActionPerformed = false;
    bool executionBeforeEffects = false;
    std::shared_ptr<Targeting::TargetingStrategy> targetingStrategy;
    std::vector<Effect> abilityEffects;
    bool toggleable = false;
    std::string toggleableAbility;
    float cooldownTime = 0.f;
    float cost = 0.f;
    float modifiedCombatRange = 0.f;
    bool spacingBahaviour = false;
    bool requireLineOfSight = false;
    bool isActive = false;

    virtual ~Ability() = default;

    std::string GetDescription() const override;
    // The one-step activation of enemies and the dodge; it never toggles.
    virtual void Activate(Engine::Object& user, Player::SkillAction skill) const;
    // The skill book's activation: the finished context comes back through onTargetAcquired.
    // An active toggleable ability switches off instead.
    void Activate(Engine::Object& user, Player::SkillAction skill, TargetAcquired onTargetAcquired);
    // Starts the effects of a context that came back; a cancelled one starts nothing.
    void StartEffects(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill);

    void ToggleOn(Player::SkillAction skill);
    void ToggleOff(Player::SkillAction skill);

    // A run-time ability with a clone of the strategy and the same effect assets.
    std::shared_ptr<Ability> Copy() const;
    void SwapEffects(std::vector<Effect> effects) { abilityEffects = std::move(effects); }
    void SwapTargeting(const Targeting::TargetingStrategy& strategy) { targetingStrategy = strategy.Clone(); }
    void AddEffects(const std::vector<Effect>& effects);
    void ModifyRange(float range, float width);
    // Puts the swapper in every place whose effect has the same swap key; composites forward it.
    void HandleSwappableEffects(const Effect& swapper);
    template <class T>
    void HandleUpgradeableEffects(const std::string& upgradeable, const T& upgrade);
    void PreloadPoolableObjects() const;

    Targeting::TargetingStrategy* GetTargetingStrategy() const { return targetingStrategy.get(); }
    std::vector<Effect>& GetAbilityEffects() { return abilityEffects; }
    const std::vector<Effect>& GetAbilityEffects() const { return abilityEffects; }
    const std::string& GetIcon() const { return abilitySprite; }
    // The first effect raises OnPerformSkill for the dodge.
    bool TestDodgeAbility() const;

private:
    std::shared_ptr<AbilityData> CreateContext(Engine::Object& user, Player::SkillAction skill) const;
    void SetAbilityModsInEffects(AbilityData& data) const;
    static void LogEmptyUpgradeKey();
};

template <class T>
void Ability::HandleUpgradeableEffects(const std::string& upgradeable, const T& upgrade) {
    if (upgradeable.empty()) {
        LogEmptyUpgradeKey();
        return;
    }
    for (const Effect& effect : abilityEffects)
        if (auto* target = dynamic_cast<AbilityEffects::IEffectUpgradeable<T>*>(effect.get()))
            if (target->Upgradable() == upgradeable) target->UpgradeEffect(upgrade);
}

}  // namespace Duskreach::Abilities

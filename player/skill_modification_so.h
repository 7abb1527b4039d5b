#pragma once
// One modification card of a skill: a designer-made change offered at one modification step.
// Runs save a slot's modifications by modificationID.
#include "abilities/ability.h"
#include "combat/damage_skill_data.h"
#include "engine/save/json.h"
#include "player/skill_upgrade_type.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Combat {
class BuffParameters;
class ComboDataSO;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class AnimatorController;
}

namespace Duskreach::Player {

class SkillModificationSO {
public:
    std::string name;  // the asset's address, for the log
    std::string modificationID;
    std::string icon;
    std::string modificationName;
    std::string modificationNameKey;
    std::string description;
    std::string descriptionKey;
    std::string descriptionValue;
    bool showOnDetails = false;
    SkillModificationType type = SkillModificationType::None;
    ModificationPhase phase = ModificationPhase::Start;
    std::shared_ptr<const Abilities::Ability> ability;
    std::shared_ptr<const Engine::AnimatorController> animatorOverride;
    std::vector<Abilities::Ability::Effect> abilityEffects;
    std::shared_ptr<const Abilities::Targeting::TargetingStrategy> targetingStrategy;
    std::string gameEvent;
    Abilities::Ability::Effect swapper;
    float rangeIncrease = 0.f;
    float widthIncrease = 0.f;
    int instancesToAdd = 0;
    float angleStepIncrease = 0.f;
    std::string upgradable;
    std::shared_ptr<const Abilities::DamageSkillData> damageUpgrade;
    std::shared_ptr<const Combat::BuffParameters> buffUpgrade;
    std::vector<const Combat::ComboDataSO*> comboUpgrade;
    std::vector<std::shared_ptr<const Combat::ComboDataSO>> comboUpgradeAssets;  // keeps comboUpgrade alive
    float costUpgrade = 0.f;
    float valueUpgrade = 0.f;
    std::shared_ptr<const Abilities::Ability> skillPhase;
    std::shared_ptr<const Engine::AnimatorController> animatorController;

    // The replacement ability's icon for ModifyAbility, else the card's own.
    std::string GetModificationIcon() const;
};

// A "SkillModificationSO" asset; abilities and combo steps by address, effects as objects or
// addresses, a buff upgrade as its parameters.
void from_json(const Engine::Json& json, SkillModificationSO& modification);
std::shared_ptr<const SkillModificationSO> LoadSkillModification(std::string_view address);

}  // namespace Duskreach::Player
